// SPDX-License-Identifier: MIT
// The tables beside INFO: the store's identity, imported calendar UIDs and what their
// calendar said last, and the series of repeating reminders. INFO itself never changes.
#include "data/notice_db.h"
#include "data/random_hex.h"
#include "data/sqlite_statement.h"

namespace {

const char* const kCalendarTables[] = {
    "CREATE TABLE IF NOT EXISTS STORE_IDENTITY(ONE INTEGER PRIMARY KEY CHECK (ONE = 1), IDENTITY TEXT NOT NULL);",
    "CREATE TABLE IF NOT EXISTS CALENDAR_UID(UID TEXT PRIMARY KEY NOT NULL, ID INTEGER NOT NULL);",
    "CREATE TABLE IF NOT EXISTS CALENDAR_COPY(UID TEXT PRIMARY KEY NOT NULL, COPY TEXT NOT NULL, FILE_PRINT TEXT);",
    "CREATE TABLE IF NOT EXISTS RECURRENCE(ID INTEGER PRIMARY KEY NOT NULL, RULE TEXT NOT NULL, "
    "SERIES TEXT NOT NULL);",
};

}  // namespace

std::string NoticeDb::NewIdentity() { return RandomHex(16); }

bool NoticeDb::EnsureCalendarTables(const std::string& identityIfNew) {
    for (const char* sql : kCalendarTables) {
        if (!Exec(sql)) return false;
    }
    if (!EnsureCopyPrints()) return false;
    return Run("INSERT OR IGNORE INTO STORE_IDENTITY(ONE, IDENTITY) VALUES (1, ?1);",
               identityIfNew.empty() ? NewIdentity() : identityIfNew);
}

// Copies kept by earlier versions have no print; theirs is left empty, and such a copy
// is read again at the next import.
bool NoticeDb::EnsureCopyPrints() {
    static const char* const kColumn = "CALENDAR_COPY.FILE_PRINT";
    if (m_tables.count(kColumn) > 0) return true;
    sqlite3_stmt* probe = nullptr;
    const bool present =
        sqlite3_prepare_v2(m_db, "SELECT FILE_PRINT FROM CALENDAR_COPY LIMIT 0;", -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    if (!present && !Exec("ALTER TABLE CALENDAR_COPY ADD COLUMN FILE_PRINT TEXT;")) return false;
    m_tables.insert(kColumn);
    return true;
}

// True with an empty `identity` means that none has been stored yet.
bool NoticeDb::ReadStoreIdentity(std::string& identity) {
    identity.clear();
    bool exists = false;
    if (!HasTable("STORE_IDENTITY", exists)) return false;
    if (!exists) return true;
    SqliteStatement stmt(m_db, "SELECT IDENTITY FROM STORE_IDENTITY WHERE ONE = 1;");
    if (!stmt.prepared()) return Fail(stmt.rc());
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) identity = ColumnText(stmt.get(), 0);
    return rc == SQLITE_ROW || rc == SQLITE_DONE || Fail(rc);
}

// Leaves `id` at -1 and returns true when the UID is unknown, so callers must check both the
// result and the id.
bool NoticeDb::FindUid(const std::string& uid, int64_t& id) {
    id = -1;
    bool exists = false;
    if (!HasTable("CALENDAR_UID", exists)) return false;
    if (!exists) return true;
    sqlite3_stmt* stmt = Kept("SELECT ID FROM CALENDAR_UID WHERE UID = ?1;");
    if (stmt == nullptr) return false;
    StatementUse use(stmt);
    BindText(stmt, 1, uid);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) id = sqlite3_column_int64(stmt, 0);
    return rc == SQLITE_ROW || rc == SQLITE_DONE || Fail(rc);
}

bool NoticeDb::RememberUid(const std::string& uid, int64_t id) {
    return Run("INSERT OR REPLACE INTO CALENDAR_UID(UID, ID) VALUES (?1, ?2);", uid, id);
}

bool NoticeDb::ListUids(std::map<int64_t, std::string>& uids) {
    uids.clear();
    bool exists = false;
    if (!HasTable("CALENDAR_UID", exists)) return false;
    if (!exists) return true;
    // The latest UID of a reminder wins, should two name it.
    SqliteStatement stmt(m_db, "SELECT ID, UID FROM CALENDAR_UID ORDER BY rowid;");
    if (!stmt.prepared()) return Fail(stmt.rc());
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
        uids[sqlite3_column_int64(stmt.get(), 0)] = ColumnText(stmt.get(), 1);
    // An error midway leaves the rows read so far in `uids`; the result alone tells a partial map
    // from a full one.
    return rc == SQLITE_DONE || Fail(rc);
}

// The optional keeps two cases apart: no copy stored for this UID, and a stored copy that is
// empty.
bool NoticeDb::FindCopy(const std::string& uid, std::optional<std::string>& copy) {
    copy.reset();
    bool exists = false;
    if (!HasTable("CALENDAR_COPY", exists)) return false;
    if (!exists) return true;
    sqlite3_stmt* stmt = Kept("SELECT COPY FROM CALENDAR_COPY WHERE UID = ?1;");
    if (stmt == nullptr) return false;
    StatementUse use(stmt);
    BindText(stmt, 1, uid);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) copy = ColumnText(stmt, 0);
    return rc == SQLITE_ROW || rc == SQLITE_DONE || Fail(rc);
}

bool NoticeDb::FindCopyPrint(const std::string& uid, std::string& filePrint) {
    filePrint.clear();
    sqlite3_stmt* stmt = Kept("SELECT FILE_PRINT FROM CALENDAR_COPY WHERE UID = ?1;");
    if (stmt == nullptr) return false;
    StatementUse use(stmt);
    BindText(stmt, 1, uid);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) filePrint = ColumnText(stmt, 0);
    return rc == SQLITE_ROW || rc == SQLITE_DONE || Fail(rc);
}

bool NoticeDb::RememberCopy(const std::string& uid, const std::string& copy, const std::string& filePrint) {
    sqlite3_stmt* stmt = Kept("INSERT OR REPLACE INTO CALENDAR_COPY(UID, COPY, FILE_PRINT) VALUES (?1, ?2, ?3);");
    if (stmt == nullptr) return false;
    StatementUse use(stmt);
    BindText(stmt, 1, uid);
    BindText(stmt, 2, copy);
    if (filePrint.empty()) {
        sqlite3_bind_null(stmt, 3);
    } else {
        BindText(stmt, 3, filePrint);
    }
    const int rc = sqlite3_step(stmt);
    return rc == SQLITE_DONE || Fail(rc);
}

// An empty `series` with a true result means that no series is recorded for this reminder.
bool NoticeDb::FindSeries(int64_t id, std::optional<RepeatSeries>& series) {
    series.reset();
    bool exists = false;
    if (!HasTable("RECURRENCE", exists)) return false;
    if (!exists) return true;
    sqlite3_stmt* stmt = Kept("SELECT RULE, SERIES FROM RECURRENCE WHERE ID = ?1;");
    if (stmt == nullptr) return false;
    StatementUse use(stmt);
    sqlite3_bind_int64(stmt, 1, id);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) series = RepeatSeries{ColumnText(stmt, 0), ColumnText(stmt, 1)};
    return rc == SQLITE_ROW || rc == SQLITE_DONE || Fail(rc);
}

// Clears `all` first, then fills it by reminder ID. As in ListUids, a false result may come with
// some rows already in the map.
bool NoticeDb::ListSeries(std::map<int64_t, RepeatSeries>& all) {
    all.clear();
    bool exists = false;
    if (!HasTable("RECURRENCE", exists)) return false;
    if (!exists) return true;
    SqliteStatement stmt(m_db, "SELECT ID, RULE, SERIES FROM RECURRENCE;");
    if (!stmt.prepared()) return Fail(stmt.rc());
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        all[sqlite3_column_int64(stmt.get(), 0)] = RepeatSeries{ColumnText(stmt.get(), 1), ColumnText(stmt.get(), 2)};
    }
    return rc == SQLITE_DONE || Fail(rc);
}

bool NoticeDb::SetSeries(int64_t id, const RepeatSeries& series, WritePath path) {
    if (!Declare(path)) return false;
    // A series written again as it was is no change.
    sqlite3_stmt* stmt = Kept(
        "INSERT INTO RECURRENCE(ID, RULE, SERIES) VALUES (?1, ?2, ?3) ON CONFLICT(ID) DO UPDATE SET "
        "RULE = excluded.RULE, SERIES = excluded.SERIES WHERE RULE IS NOT excluded.RULE OR SERIES IS NOT "
        "excluded.SERIES;");
    if (stmt == nullptr) return false;
    StatementUse use(stmt);
    sqlite3_bind_int64(stmt, 1, id);
    BindText(stmt, 2, series.rule);
    BindText(stmt, 3, series.series);
    const int rc = sqlite3_step(stmt);
    return rc == SQLITE_DONE || Fail(rc);
}

bool NoticeDb::ForgetSeries(int64_t id, WritePath path) {
    bool exists = false;
    if (!HasTable("RECURRENCE", exists)) return false;
    if (!exists) return true;
    if (!Declare(path)) return false;
    return Run("DELETE FROM RECURRENCE WHERE ID = ?1;", id);
}
