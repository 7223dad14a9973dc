// SPDX-License-Identifier: MIT
// What every connection to "notice.db" agrees on: the file's rights, table INFO and
// the statements that write one reminder, so the helper and the tools store alike.
#pragma once

#include <string>

#include "data/notice.h"

struct sqlite3_stmt;

// Another process (the other program, a command-line tool) may hold the file for a moment.
constexpr int kNoticeBusyTimeoutMs = 5000;

extern const char* const kNoticeCreateTable;
extern const char* const kNoticeCreateDueIndex;
// Parameters 1..5 are the data columns (BindNoticeColumns); the update and the restore
// bind ID as 6.
extern const char* const kNoticeInsert;
extern const char* const kNoticeUpdate;
extern const char* const kNoticeRestore;
// The six columns in field order, followed by a space for the condition.
extern const char* const kNoticeSelectColumns;
// One row of a kNoticeSelectColumns query.
sNotice ReadNoticeRow(sqlite3_stmt* stmt);

// Binds the record's five data columns to parameters 1..5 of `stmt`.
void BindNoticeColumns(sqlite3_stmt* stmt, const sNotice& notice);

// Creates the file private to the user before SQLite does (its journals copy these rights).
void CreatePrivateDbFile(const std::string& path);
