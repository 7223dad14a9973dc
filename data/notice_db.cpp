// SPDX-License-Identifier: MIT
#include "data/notice_db.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include <sqlite3.h>

#include "data/notice_schema.h"
#include "data/sqlite_statement.h"

// Keeps one SQLite connection to the reminder table. Both ways of opening go through OpenWith,
// which hands out the object only once table INFO exists. The row calls prepare a statement, bind,
// step, and pass an unexpected result code to Fail, which puts the reason in m_error. Find, Insert
// and Update reuse statements held in m_kept, while List and Delete prepare theirs anew. Apart
// from EnsureInfoTable, transactions are left to the caller.
std::unique_ptr<NoticeDb> NoticeDb::Open(const std::string& path, std::string& error) {
    CreatePrivateDbFile(path);
    return OpenWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
}

std::unique_ptr<NoticeDb> NoticeDb::OpenExisting(const std::string& path, bool& missing, std::string& error) {
    struct stat st {};
    // Only ENOENT counts as missing. After any other stat failure the real path is opened, so the
    // caller gets SQLite's reason instead of an empty store.
    missing = ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
    return missing ? OpenWith(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, error)
                   : OpenWith(path, SQLITE_OPEN_READWRITE, error);
}

std::unique_ptr<NoticeDb> NoticeDb::OpenWith(const std::string& path, int flags, std::string& error) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    // SQLite usually gives a connection even when opening fails. Owning it before `rc` is looked
    // at lets Fail read its message and the destructor close it.
    std::unique_ptr<NoticeDb> store(new NoticeDb(db, path));
    if (rc != SQLITE_OK) {
        store->Fail(rc);
        error = store->m_error;
        return nullptr;
    }
    sqlite3_busy_timeout(db, kNoticeBusyTimeoutMs);
    if (!store->EnsureInfoTable()) {
        error = store->m_error;
        return nullptr;
    }
    return store;
}

NoticeDb::~NoticeDb() {
    // These go first: sqlite3_close refuses to close a connection that still has unfinalized
    // statements.
    for (const auto& [sql, stmt] : m_kept) sqlite3_finalize(stmt);
    sqlite3_close(m_db);
}

sqlite3_stmt* NoticeDb::Kept(const char* sql) {
    // The key is the pointer, not the text, so `sql` must keep its address and content for as long
    // as the connection lives; another text at the same address would get the old statement.
    sqlite3_stmt*& stmt = m_kept[sql];
    if (stmt == nullptr) {
        const int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            m_kept.erase(sql);
            Fail(rc);
            return nullptr;
        }
    }
    return stmt;
}

bool NoticeDb::Fail(int rc) {
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 5,
    // which is SQLITE_BUSY.
    const int primary = rc & 0xff;
    const char* detail = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        m_error = "the reminder store " + m_path + " is locked by another program (" + detail + ")";
    } else if (primary == SQLITE_READONLY) {
        m_error = "the reminder store " + m_path + " is read-only (" + detail + ")";
    } else {
        m_error = "the reminder store " + m_path + " failed: " + detail;
        // The system's reason (a read-only folder, a missing one) is what the user can act on.
        const int systemError = m_db ? sqlite3_system_errno(m_db) : 0;
        if (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) {
            if (systemError != 0) m_error += std::string(" (") + std::strerror(systemError) + ")";
        }
    }
    return false;
}

bool NoticeDb::Exec(const char* sql) {
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || Fail(rc);
}

bool NoticeDb::HasTable(const char* name, bool& exists) {
    // A table once there stays: only its absence is asked again.
    exists = m_tables.count(name) > 0;
    if (exists) return true;
    SqliteStatement probe(m_db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1;");
    if (!probe.prepared()) return Fail(probe.rc());
    // SQLITE_STATIC makes no copy, which is enough because `name` outlives the probe.
    sqlite3_bind_text(probe.get(), 1, name, -1, SQLITE_STATIC);
    const int rc = sqlite3_step(probe.get());
    exists = rc == SQLITE_ROW;
    if (exists) m_tables.insert(name);
    return rc == SQLITE_ROW || rc == SQLITE_DONE || Fail(rc);
}

bool NoticeDb::EnsureInfoTable() {
    bool exists = false;
    // Asked first outside a transaction, so opening a store that already has the table takes no
    // write lock.
    if (!HasTable("INFO", exists)) return false;
    if (exists) return true;
    // Another tool or the helper may be making it this very moment: look again under
    // the write lock, so only one of them runs the statement.
    if (!Begin() || !HasTable("INFO", exists)) return Rollback(), false;
    // A store opened first by a tool looks exactly as if the helper had made it.
    if (!exists && !(Exec(kNoticeCreateTable) && Exec(kNoticeCreateDueIndex))) return Rollback(), false;
    // A COMMIT that finds the store busy leaves the transaction open, so it has to be rolled back
    // here.
    return Commit() || (Rollback(), false);
}

bool NoticeDb::List(bool includeFinished, std::vector<sNotice>& rows) {
    const std::string sql =
        std::string(kNoticeSelectColumns) + (includeFinished ? "" : "WHERE isOver = 0 ") + "ORDER BY ID;";
    SqliteStatement stmt(m_db, sql.c_str());
    if (!stmt.prepared()) return Fail(stmt.rc());
    rows.clear();
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) rows.push_back(ReadNoticeRow(stmt.get()));
    if (rc != SQLITE_DONE) {
        // On an error partway through, the rows read so far are dropped, so a partial list is not
        // taken for the whole.
        rows.clear();
        return Fail(rc);
    }
    return true;
}

bool NoticeDb::ListPage(bool includeFinished, int64_t afterId, int limit, std::vector<ListedNotice>& page) {
    static const std::string all = std::string(kNoticeSelectColumns) + "WHERE ID > ?1 ORDER BY ID LIMIT ?2;";
    static const std::string pending =
        std::string(kNoticeSelectColumns) + "WHERE ID > ?1 AND isOver = 0 ORDER BY ID LIMIT ?2;";
    page.clear();
    sqlite3_stmt* rows = Kept(includeFinished ? all.c_str() : pending.c_str());
    if (rows == nullptr) return false;
    {
        StatementUse use(rows);
        sqlite3_bind_int64(rows, 1, afterId);
        sqlite3_bind_int(rows, 2, limit);
        int rc;
        while ((rc = sqlite3_step(rows)) == SQLITE_ROW) page.push_back({ReadNoticeRow(rows), std::nullopt});
        if (rc != SQLITE_DONE) return page.clear(), Fail(rc);
    }
    if (page.empty()) return true;
    bool repeats = false;
    if (!HasTable("RECURRENCE", repeats)) return page.clear(), false;
    if (!repeats) return true;
    // The series of the page in one look along the key, matched to the rows in order.
    sqlite3_stmt* series = Kept("SELECT ID, RULE, SERIES FROM RECURRENCE WHERE ID > ?1 AND ID <= ?2 ORDER BY ID;");
    if (series == nullptr) return false;
    StatementUse use(series);
    sqlite3_bind_int64(series, 1, afterId);
    sqlite3_bind_int64(series, 2, page.back().notice.ID);
    auto row = page.begin();
    int rc;
    while ((rc = sqlite3_step(series)) == SQLITE_ROW) {
        const int64_t id = sqlite3_column_int64(series, 0);
        while (row != page.end() && row->notice.ID < id) ++row;
        if (row != page.end() && row->notice.ID == id) {
            row->repeat = RepeatSeries{ColumnText(series, 1), ColumnText(series, 2)};
        }
    }
    return rc == SQLITE_DONE || (page.clear(), Fail(rc));
}

bool NoticeDb::Find(int64_t id, std::optional<sNotice>& row) {
    static const std::string sql = std::string(kNoticeSelectColumns) + "WHERE ID = ?1;";
    sqlite3_stmt* stmt = Kept(sql.c_str());
    if (stmt == nullptr) return false;
    StatementUse use(stmt);
    sqlite3_bind_int64(stmt, 1, id);
    row.reset();
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) row = ReadNoticeRow(stmt);
    return rc == SQLITE_ROW || rc == SQLITE_DONE || Fail(rc);
}

bool NoticeDb::Declare(WritePath path) {
    const WriteOrigin origin = OriginOf(path);
    if (origin == m_declared) return true;
    bool exists = false;
    if (!HasTable("SYNC_WRITE_ORIGIN", exists)) return false;
    if (!exists) return true;  // no account: nothing counts the writes
    if (sqlite3_get_autocommit(m_db)) {
        m_error = "the reminder store " + m_path + " failed: a write that is not the user's outside a transaction";
        return false;
    }
    sqlite3_stmt* stmt = Kept("UPDATE SYNC_WRITE_ORIGIN SET ORIGIN = ?1 WHERE ONE = 1;");
    if (stmt == nullptr) return false;
    StatementUse use(stmt);
    sqlite3_bind_text(stmt, 1, OriginWord(origin), -1, SQLITE_STATIC);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) return Fail(rc);
    m_declared = origin;
    return true;
}

int64_t NoticeDb::Insert(const sNotice& notice, WritePath path) {
    if (!Declare(path)) return -1;
    sqlite3_stmt* stmt = Kept(kNoticeInsert);
    if (stmt == nullptr) return -1;
    StatementUse use(stmt);
    BindNoticeColumns(stmt, notice);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) return Fail(rc), -1;
    return sqlite3_last_insert_rowid(m_db);
}

bool NoticeDb::Update(const sNotice& notice, bool& changed, WritePath path) {
    if (!Declare(path)) return false;
    sqlite3_stmt* stmt = Kept(kNoticeUpdate);
    if (stmt == nullptr) return false;
    StatementUse use(stmt);
    BindNoticeColumns(stmt, notice);
    sqlite3_bind_int64(stmt, 6, notice.ID);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) return Fail(rc);
    changed = sqlite3_changes(m_db) > 0;
    return true;
}

bool NoticeDb::Delete(int64_t id, bool& changed, WritePath path) {
    if (!Declare(path)) return false;
    SqliteStatement stmt(m_db, "DELETE FROM INFO WHERE ID = ?1;");
    if (!stmt.prepared()) return Fail(stmt.rc());
    sqlite3_bind_int64(stmt.get(), 1, id);
    const int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_DONE) return Fail(rc);
    changed = sqlite3_changes(m_db) > 0;
    return true;
}

bool NoticeDb::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool NoticeDb::Begin() { return Exec("BEGIN IMMEDIATE;"); }

bool NoticeDb::BeginRead() { return Exec("BEGIN DEFERRED;"); }

bool NoticeDb::Commit() {
    // The next writer, whoever it is, is the user's until it says otherwise.
    if (m_declared != WriteOrigin::User && !Exec("UPDATE SYNC_WRITE_ORIGIN SET ORIGIN = 'user' WHERE ONE = 1;")) {
        return false;
    }
    m_declared = WriteOrigin::User;
    return Exec("COMMIT;");
}

void NoticeDb::Rollback() {
    m_declared = WriteOrigin::User;
    m_tables.clear();  // one made in the transaction is gone again
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
}
