// SPDX-License-Identifier: MIT
#include "data/notice_schema.h"

#include <fcntl.h>
#include <unistd.h>

#include <sqlite3.h>

#include "data/sqlite_statement.h"

// Holds the SQL that creates and writes table INFO, and the helpers that carry a record between
// sNotice and a statement. Column order is a shared contract: BindNoticeColumns fills parameters 1
// to 5 as the insert and update texts number them, and ReadNoticeRow reads the order of
// kNoticeSelectColumns, ID first. Reordering one side alone would put values in the wrong columns.
const char* const kNoticeCreateTable =
    "CREATE TABLE INFO(ID INTEGER PRIMARY KEY     AUTOINCREMENT,isOver      INT    NOT NULL,"
    "noticeAddTime      INT    NOT NULL,noticeTime      INT    NOT NULL,noticeInterval      INT"
    "    NOT NULL,noticeContent      TEXT    NOT NULL);";

// Lets the due query skip finished rows, which pile up over the years.
const char* const kNoticeCreateDueIndex =
    "CREATE INDEX IF NOT EXISTS INFO_pending_due ON INFO(noticeTime) WHERE isOver = 0;";

const char* const kNoticeInsert =
    "INSERT INTO INFO (isOver,noticeAddTime,noticeTime,noticeInterval,noticeContent) "
    "VALUES (?1,?2,?3,?4,?5);";
// A row put back under the ID it had, which no other row takes meanwhile (AUTOINCREMENT).
const char* const kNoticeRestore =
    "INSERT INTO INFO (isOver,noticeAddTime,noticeTime,noticeInterval,noticeContent,ID) "
    "VALUES (?1,?2,?3,?4,?5,?6);";
const char* const kNoticeUpdate =
    "UPDATE INFO SET isOver = ?1,noticeAddTime = ?2,noticeTime = ?3,noticeInterval = ?4,"
    "noticeContent = ?5 WHERE ID = ?6;";


const char* const kNoticeSelectColumns =
    "SELECT ID,isOver,noticeAddTime,noticeTime,noticeInterval,noticeContent FROM INFO ";

sNotice ReadNoticeRow(sqlite3_stmt* stmt) {
    sNotice n;
    n.ID = sqlite3_column_int64(stmt, 0);
    // sqlite3_column_int keeps the low 32 bits, as the helper reads these columns.
    n.isOver = sqlite3_column_int(stmt, 1);
    n.noticeAddTime = sqlite3_column_int(stmt, 2);
    n.noticeTime = sqlite3_column_int(stmt, 3);
    n.noticeInterval = sqlite3_column_int(stmt, 4);
    n.noticeContent = ColumnText(stmt, 5);
    return n;
}

void BindNoticeColumns(sqlite3_stmt* stmt, const sNotice& n) {
    sqlite3_bind_int(stmt, 1, n.isOver);
    sqlite3_bind_int(stmt, 2, n.noticeAddTime);
    sqlite3_bind_int(stmt, 3, n.noticeTime);
    sqlite3_bind_int(stmt, 4, n.noticeInterval);
    BindText(stmt, 5, n.noticeContent);
}

void CreatePrivateDbFile(const std::string& path) {
    // O_EXCL makes this fail on an existing file, whose rights and content stay as they are. A new
    // file is left empty, which SQLite accepts as a new database.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}
