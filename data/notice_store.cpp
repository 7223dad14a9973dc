// SPDX-License-Identifier: MIT
#include "data/notice_store.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sqlite3.h>

#include "data/data_paths.h"
#include "data/notice_schema.h"
#include "data/sqlite_statement.h"
#include "platform/warning.h"

namespace {

void ReportError(const char* format, char* message) {
    std::fprintf(stderr, format, message ? message : "unknown error");
    sqlite3_free(message);
}

using RowCallback = int (*)(void* context, int columnCount, char** values, char** names);

// Steps `stmt` through its rows, handing each to `onRow` as sqlite3_exec would: the column
// names and their text, NULL as a null pointer. The statement's own result code.
int StepRows(sqlite3_stmt* stmt, RowCallback onRow, void* context) {
    const int count = sqlite3_column_count(stmt);
    std::vector<char*> values(static_cast<size_t>(count));
    std::vector<char*> names(static_cast<size_t>(count));
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int i = 0; i < count; ++i) {
            values[static_cast<size_t>(i)] =
                const_cast<char*>(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
            names[static_cast<size_t>(i)] = const_cast<char*>(sqlite3_column_name(stmt, i));
        }
        onRow(context, count, values.data(), names.data());
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int32_t ToInt32(const char* text) {
    // atoi's rule, without its undefined overflow: out-of-range values keep their low bits.
    return static_cast<int32_t>(static_cast<uint32_t>(std::strtoll(text, nullptr, 10)));
}

// Reads one row as Query does, printing nothing. Context: a std::vector<sNotice>*.
int ReadRow(void* context, int columnCount, char** values, char** names) {
    auto* rows = static_cast<std::vector<sNotice>*>(context);
    sNotice n;
    for (int i = 0; i < columnCount; ++i) {
        const char* value = values[i] ? values[i] : "NULL";
        const std::string name = names[i];
        const char* number = values[i] ? values[i] : "0";
        if (name == "ID") {
            // Read in full: row ids above 2^31 must still name their own row.
            n.ID = std::strtoll(number, nullptr, 10);
        } else if (name == "isOver") {
            n.isOver = ToInt32(number);
        } else if (name == "noticeAddTime") {
            n.noticeAddTime = ToInt32(number);
        } else if (name == "noticeTime") {
            n.noticeTime = ToInt32(number);
        } else if (name == "noticeInterval") {
            n.noticeInterval = ToInt32(number);
        } else if (name == "noticeContent") {
            n.noticeContent = value;
        }
    }
    rows->push_back(std::move(n));
    return 0;
}

}  // namespace

NoticeStore::NoticeStore() : NoticeStore(GetNoticeDbPath()) {}

NoticeStore::NoticeStore(const std::string& path) : m_path(path) {
    // Nothing can work without the store: the program ends before any window. Its status
    // stays 0, which start scripts have always seen from it; Open says why.
    if (!Open()) std::exit(0);
}

NoticeStore::~NoticeStore() { Close(); }

bool NoticeStore::Open() {
    CreatePrivateDbFile(m_path);
    // Taken before the file is opened: a file renamed over the path in between is then
    // told from the one opened, and followed.
    const std::optional<platform::FileId> fileId = platform::FileIdOf(m_path);
    sqlite3* db = nullptr;
    if (sqlite3_open(m_path.c_str(), &db) != SQLITE_OK) {
        platform::Warn("cannot open the reminder store %s: %s", m_path.c_str(),
                       db != nullptr ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return false;
    }
    // The earlier file's connection goes before the new one reads anything. In WAL mode its
    // log stays under the store's name (SQLite leaves the log of a moved file), and the new
    // file would be read through it: its pages go into the earlier file first, and the log
    // is emptied.
    if (m_db != nullptr) sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    Close();
    m_db = db;
    m_fileId = fileId.value_or(platform::FileId{});
    sqlite3_busy_timeout(m_db, kNoticeBusyTimeoutMs);

    // Under the write lock, so a tool making the store at the same moment waits for us
    // or we for it; "already exists" is then the usual answer, as on every later start.
    const bool locked = sqlite3_exec(m_db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) == SQLITE_OK;
    char* error = nullptr;
    if (sqlite3_exec(m_db, kNoticeCreateTable, nullptr, nullptr, &error) == SQLITE_OK) {
        std::fprintf(stdout, "Table created successfully\n");
    } else {
        ReportError("SQL create error: %s\n", error);
    }
    error = nullptr;
    if (sqlite3_exec(m_db, kNoticeCreateDueIndex, nullptr, nullptr, &error) != SQLITE_OK) {
        ReportError("SQL error: %s\n", error);
    }
    if (locked) sqlite3_exec(m_db, "COMMIT;", nullptr, nullptr, nullptr);
    return true;
}

void NoticeStore::Close() {
    sqlite3_close(m_db);
    m_db = nullptr;
}

bool NoticeStore::FollowMovedFile() {
    const std::optional<platform::FileId> now = platform::FileIdOf(m_path);
    if (!now || *now == m_fileId) return false;
    return Open();
}

bool NoticeStore::Fail() {
    m_failCode = sqlite3_extended_errcode(m_db);
    m_failText = sqlite3_errmsg(m_db);
    return false;
}

bool NoticeStore::Succeeded(int rc) { return rc == SQLITE_OK || Fail(); }

bool NoticeStore::RunRecordStatement(const char* sql, const sNotice& n, bool bindId) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        BindNoticeColumns(stmt, n);
        if (bindId) sqlite3_bind_int64(stmt, 6, n.ID);
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    const bool ok = Succeeded(rc);
    sqlite3_finalize(stmt);
    return ok;
}

bool NoticeStore::RunDelete(int64_t id) {
    SqliteStatement stmt(m_db, "DELETE FROM INFO WHERE ID = ?1;");
    if (!stmt.prepared()) return Succeeded(stmt.rc());
    sqlite3_bind_int64(stmt.get(), 1, id);
    const int rc = sqlite3_step(stmt.get());
    return Succeeded(rc == SQLITE_DONE ? SQLITE_OK : rc);
}

int NoticeStore::SelectRows(const char* sql, int64_t bound, RowCallback onRow, std::vector<sNotice>& rows) {
    SqliteStatement stmt(m_db, sql);
    if (!stmt.prepared()) return stmt.rc();
    if (sqlite3_bind_parameter_count(stmt.get()) > 0) sqlite3_bind_int64(stmt.get(), 1, bound);
    return StepRows(stmt.get(), onRow, &rows);
}

bool NoticeStore::WriteFollowingMoves(const std::function<bool()>& write) {
    bool ok = write();
    // SQLite refuses to write a file that is no longer at its path ("database was moved").
    if (!ok && m_failCode == SQLITE_READONLY_DBMOVED && FollowMovedFile()) ok = write();
    if (!ok) std::fprintf(stderr, "SQL error: %s\n", m_failText.c_str());
    return ok;
}

bool NoticeStore::Changed(bool ok) {
    if (!ok) return ok;
    if (m_onChange) m_onChange();
    std::lock_guard<std::mutex> held(m_observerLock);
    if (m_observer) m_observer();
    return ok;
}

void NoticeStore::SetWriteObserver(std::function<void()> observer) {
    std::lock_guard<std::mutex> held(m_observerLock);
    m_observer = std::move(observer);
}

bool NoticeStore::DeclareOrigin(WriteOrigin origin) {
    sqlite3_stmt* stmt = nullptr;
    // Without an account there is no such table and nothing that counts the writes.
    if (sqlite3_prepare_v2(m_db, "UPDATE SYNC_WRITE_ORIGIN SET ORIGIN = ?1 WHERE ONE = 1;", -1, &stmt, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(stmt);
        return true;
    }
    sqlite3_bind_text(stmt, 1, OriginWord(origin), -1, SQLITE_STATIC);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE || Fail();
}

bool NoticeStore::WriteAs(WritePath path, const std::function<bool()>& write) {
    const WriteOrigin origin = OriginOf(path);
    // The user's writes are what every writer is taken for: nothing to declare.
    if (origin == WriteOrigin::User) return write();
    const bool own = sqlite3_get_autocommit(m_db) != 0;
    if (own && !Succeeded(sqlite3_exec(m_db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr))) return false;
    bool ok = DeclareOrigin(origin) && write() && DeclareOrigin(WriteOrigin::User);
    if (own) {
        if (ok) ok = Succeeded(sqlite3_exec(m_db, "COMMIT;", nullptr, nullptr, nullptr));
        if (!ok && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
    }
    return ok;
}

bool NoticeStore::Insert(const sNotice& notice, WritePath path) {
    return Changed(
        WriteFollowingMoves([&] { return WriteAs(path, [&] { return RunRecordStatement(kNoticeInsert, notice, false); }); }));
}

bool NoticeStore::Update(const sNotice& notice, WritePath path) {
    return Changed(
        WriteFollowingMoves([&] { return WriteAs(path, [&] { return RunRecordStatement(kNoticeUpdate, notice, true); }); }));
}

bool NoticeStore::Restore(const sNotice& notice, WritePath path) {
    return Changed(WriteFollowingMoves(
        [&] { return WriteAs(path, [&] { return RunRecordStatement(kNoticeRestore, notice, true); }); }));
}

bool NoticeStore::Delete(const sNotice& notice, WritePath path) {
    return Changed(WriteFollowingMoves([&] { return WriteAs(path, [&] { return RunDelete(notice.ID); }); }));
}

NoticeStore::Written NoticeStore::UpdateIfUnchanged(const sNotice& asRead, const sNotice& updated, WritePath path) {
    sNotice row = updated;
    row.ID = asRead.ID;
    return WriteIfUnchanged(asRead, path, [&] { return RunRecordStatement(kNoticeUpdate, row, true); });
}

NoticeStore::Written NoticeStore::DeleteIfUnchanged(const sNotice& asRead, WritePath path) {
    return WriteIfUnchanged(asRead, path, [&] { return RunDelete(asRead.ID); });
}

NoticeStore::Written NoticeStore::WriteIfUnchanged(const sNotice& asRead, WritePath path,
                                                   const std::function<bool()>& write) {
    bool unchanged = false;
    if (!WriteFollowingMoves([&] { return TryWriteIfUnchanged(asRead, path, write, unchanged); })) {
        return Written::Failed;
    }
    if (!unchanged) return Written::ChangedElsewhere;
    Changed(true);
    return Written::Stored;
}

bool NoticeStore::TryWriteIfUnchanged(const sNotice& asRead, WritePath path, const std::function<bool()>& write,
                                      bool& unchanged) {
    unchanged = false;
    // One write transaction, so that no other connection writes between the look and the write.
    if (!Succeeded(sqlite3_exec(m_db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr))) return false;
    std::optional<sNotice> now;
    bool ok = FindRow(asRead.ID, now);
    if (ok) {
        unchanged = now && *now == asRead;
        if (unchanged) ok = WriteAs(path, write);
    }
    if (ok) ok = Succeeded(sqlite3_exec(m_db, "COMMIT;", nullptr, nullptr, nullptr));
    if (!ok && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
    return ok;
}

void NoticeStore::Finish(sNotice& notice, int32_t now) {
    const std::optional<std::string> series = ReadReminderSeries(m_db, notice.ID);
    FinishReminder(notice, series ? &*series : nullptr, now, m_nextOccurrence);
}

std::string NoticeStore::QuerySql(int32_t noticeTime, int32_t isOver) {
    // Ordered by row id as the callers expect, but through "+ID": a plain ID lets
    // the planner walk the whole table in id order instead of searching the due
    // index, and sorting the few rows found is far cheaper on a large store.
    char sql[128];
    if (noticeTime == -1) {
        std::snprintf(sql, sizeof sql, "SELECT * FROM INFO WHERE isOver = %d ORDER BY +ID;", isOver);
    } else {
        std::snprintf(sql, sizeof sql, "SELECT * FROM INFO WHERE noticeTime <=%d AND isOver = %d ORDER BY +ID;",
                      noticeTime, isOver);
    }
    return sql;
}

std::vector<sNotice> NoticeStore::Query(int32_t noticeTime, int32_t isOver) {
    std::vector<sNotice> rows;
    if (!Succeeded(SelectRows(QuerySql(noticeTime, isOver).c_str(), 0, &NoticeStore::OnRow, rows))) {
        std::fprintf(stderr, "SQL error: %s\n", m_failText.c_str());
        rows.clear();
    }
    return rows;
}

bool NoticeStore::FindRow(int64_t id, std::optional<sNotice>& row) {
    std::vector<sNotice> rows;
    if (!Succeeded(SelectRows("SELECT * FROM INFO WHERE ID = ?1;", id, &ReadRow, rows))) return false;
    row.reset();
    if (!rows.empty()) row = std::move(rows.front());
    return true;
}

bool NoticeStore::Find(int64_t id, std::optional<sNotice>& row) {
    if (FindRow(id, row)) return true;
    std::fprintf(stderr, "SQL error: %s\n", m_failText.c_str());
    return false;
}

std::optional<int32_t> NoticeStore::EarliestRaisedDue(const std::set<int64_t>& skipped) {
    // In the due index's order, so the first row not skipped ends the scan.
    const char* const sql =
        "SELECT ID, noticeTime FROM INFO WHERE isOver = 0 AND noticeInterval >= 1 ORDER BY noticeTime;";
    sqlite3_stmt* stmt = nullptr;
    std::optional<int32_t> due;
    if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        while (!due && sqlite3_step(stmt) == SQLITE_ROW) {
            if (!skipped.contains(sqlite3_column_int64(stmt, 0))) due = sqlite3_column_int(stmt, 1);
        }
    }
    sqlite3_finalize(stmt);
    return due;
}

std::vector<sNotice> NoticeStore::RaisedDue(int32_t now) {
    std::vector<sNotice> rows;
    const char* const sql =
        "SELECT * FROM INFO WHERE noticeTime <= ?1 AND isOver = 0 AND noticeInterval >= 1 ORDER BY +ID;";
    if (SelectRows(sql, now, &ReadRow, rows) != SQLITE_OK) rows.clear();
    return rows;
}

std::optional<int64_t> NoticeStore::DataVersion() {
    sqlite3_stmt* stmt = nullptr;
    std::optional<int64_t> version;
    if (sqlite3_prepare_v2(m_db, "PRAGMA data_version;", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        version = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return version;
}

int NoticeStore::OnRow(void* context, int columnCount, char** values, char** names) {
    for (int i = 0; i < columnCount; ++i) std::fprintf(stdout, "%s = %s\n", names[i], values[i] ? values[i] : "NULL");
    return ReadRow(context, columnCount, values, names);
}
