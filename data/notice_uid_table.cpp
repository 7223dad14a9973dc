// SPDX-License-Identifier: MIT
// The UID table of calendar imports lives beside INFO and never changes INFO itself.
#include "data/notice_db.h"
#include "data/sqlite_statement.h"

// Keeps a table that maps each calendar UID to one reminder ID, so an import can look up whether
// it has met a UID before. The table has to exist before the other two methods prepare their
// statements; both reset them through StatementUse on return.
bool NoticeDb::EnsureUidTable() {
    return Exec("CREATE TABLE IF NOT EXISTS CALENDAR_UID(UID TEXT PRIMARY KEY NOT NULL, ID INTEGER NOT NULL);");
}

bool NoticeDb::FindUid(const std::string& uid, int64_t& id) {
    sqlite3_stmt* stmt = Kept("SELECT ID FROM CALENDAR_UID WHERE UID = ?1;");
    if (stmt == nullptr) return false;
    StatementUse use(stmt);
    sqlite3_bind_text(stmt, 1, uid.data(), static_cast<int>(uid.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    // An unknown UID is a success with id -1; false means the query itself failed.
    id = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    return rc == SQLITE_ROW || rc == SQLITE_DONE || Fail(rc);
}

bool NoticeDb::RememberUid(const std::string& uid, int64_t id) {
    sqlite3_stmt* stmt = Kept("INSERT OR REPLACE INTO CALENDAR_UID(UID, ID) VALUES (?1, ?2);");
    if (stmt == nullptr) return false;
    StatementUse use(stmt);
    sqlite3_bind_text(stmt, 1, uid.data(), static_cast<int>(uid.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(stmt, 2, id);
    const int rc = sqlite3_step(stmt);
    return rc == SQLITE_DONE || Fail(rc);
}
