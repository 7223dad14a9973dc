// SPDX-License-Identifier: MIT
#include "data/sync_store.h"

#include "data/notice_db.h"
#include "data/sqlite_statement.h"

namespace {

// Which writes are the user's own decides what goes to the server. A user's edit (the
// task list, tavro edit and done, a calendar import) rewrites the whole row through
// kNoticeUpdate, noticeAddTime included, so it counts and sets the due time the user
// chose. The pop-up's answer (kNoticeAnswerUpdate) leaves noticeAddTime out: it counts
// only when it changed the text, the interval or finished the task, and its rescheduling
// ("继续执行", nagging) stays local.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS SYNC_ACCOUNT(ONE INTEGER PRIMARY KEY CHECK(ONE = 1), URL TEXT NOT NULL,"
    " USER TEXT NOT NULL, PASSWORD_SOURCE TEXT NOT NULL, CALENDAR_NAME TEXT NOT NULL,"
    " CALENDAR_URL TEXT NOT NULL, PINNED_SHA256 TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE IF NOT EXISTS SYNC_CALENDAR(URL TEXT PRIMARY KEY NOT NULL, TOKEN TEXT NOT NULL DEFAULT '',"
    " CTAG TEXT NOT NULL DEFAULT '', LISTED INT NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS SYNC_ITEM(ID INTEGER PRIMARY KEY NOT NULL, UID TEXT UNIQUE,"
    " HREF TEXT NOT NULL DEFAULT '', ETAG TEXT NOT NULL DEFAULT '', AGREED TEXT NOT NULL DEFAULT '',"
    " AGREED_TEXT TEXT NOT NULL DEFAULT '', AGREED_DUE INT NOT NULL DEFAULT 0,"
    " AGREED_INTERVAL INT NOT NULL DEFAULT -1, AGREED_FINISHED INT NOT NULL DEFAULT 0,"
    " USER_DUE INT NOT NULL DEFAULT 0, CHANGES INT NOT NULL DEFAULT 1, SYNCED INT NOT NULL DEFAULT 0,"
    " DELETED INT NOT NULL DEFAULT 0);"
    "CREATE TRIGGER IF NOT EXISTS SYNC_INFO_INSERT AFTER INSERT ON INFO BEGIN"
    " INSERT OR IGNORE INTO SYNC_ITEM(ID, USER_DUE) VALUES (new.ID, new.noticeTime); END;"
    "CREATE TRIGGER IF NOT EXISTS SYNC_INFO_EDIT AFTER UPDATE OF noticeAddTime ON INFO BEGIN"
    " INSERT OR IGNORE INTO SYNC_ITEM(ID, USER_DUE, CHANGES) VALUES (new.ID, new.noticeTime, 0);"
    " UPDATE SYNC_ITEM SET CHANGES = CHANGES + 1, USER_DUE = new.noticeTime WHERE ID = new.ID; END;"
    "CREATE TRIGGER IF NOT EXISTS SYNC_INFO_ANSWER AFTER UPDATE OF isOver, noticeInterval, noticeContent ON INFO"
    " WHEN old.isOver IS NOT new.isOver OR old.noticeInterval IS NOT new.noticeInterval"
    " OR old.noticeContent IS NOT new.noticeContent BEGIN"
    " INSERT OR IGNORE INTO SYNC_ITEM(ID, USER_DUE, CHANGES) VALUES (new.ID, new.noticeTime, 0);"
    " UPDATE SYNC_ITEM SET CHANGES = CHANGES + 1 WHERE ID = new.ID; END;"
    // A reminder the server never saw leaves nothing behind; one it saw stays as a
    // tombstone until the server's copy is deleted.
    "CREATE TRIGGER IF NOT EXISTS SYNC_INFO_DELETE AFTER DELETE ON INFO BEGIN"
    " DELETE FROM SYNC_ITEM WHERE ID = old.ID AND HREF = '';"
    " UPDATE SYNC_ITEM SET DELETED = 1, CHANGES = CHANGES + 1 WHERE ID = old.ID; END;";

const char* const kDrop =
    "DROP TRIGGER IF EXISTS SYNC_INFO_INSERT; DROP TRIGGER IF EXISTS SYNC_INFO_EDIT;"
    "DROP TRIGGER IF EXISTS SYNC_INFO_ANSWER; DROP TRIGGER IF EXISTS SYNC_INFO_DELETE;"
    "DROP TABLE IF EXISTS SYNC_ITEM; DROP TABLE IF EXISTS SYNC_CALENDAR; DROP TABLE IF EXISTS SYNC_ACCOUNT;";

const char* const kItemColumns =
    "SELECT ID, UID, HREF, ETAG, AGREED, USER_DUE, CHANGES, SYNCED, DELETED, AGREED_TEXT, AGREED_DUE, "
    "AGREED_INTERVAL, AGREED_FINISHED FROM SYNC_ITEM ";

SyncItem ReadItem(sqlite3_stmt* stmt) {
    SyncItem item;
    item.id = sqlite3_column_int64(stmt, 0);
    item.uid = ColumnText(stmt, 1);
    item.href = ColumnText(stmt, 2);
    item.etag = ColumnText(stmt, 3);
    item.agreed = ColumnText(stmt, 4);
    item.userDue = sqlite3_column_int(stmt, 5);
    item.changes = sqlite3_column_int64(stmt, 6);
    item.synced = sqlite3_column_int64(stmt, 7);
    item.deleted = sqlite3_column_int(stmt, 8) != 0;
    item.agreedFields = {ColumnText(stmt, 9), sqlite3_column_int(stmt, 10), sqlite3_column_int(stmt, 11),
                         sqlite3_column_int(stmt, 12) != 0};
    return item;
}

}  // namespace

bool SyncStore::Ensure() { return m_db.Exec(kSchema); }

bool SyncStore::Exists(bool& exists) {
    SqliteStatement probe(m_db.m_db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'SYNC_ACCOUNT';");
    if (!probe.prepared()) return m_db.Fail(probe.rc());
    const int rc = sqlite3_step(probe.get());
    exists = rc == SQLITE_ROW;
    return rc == SQLITE_ROW || rc == SQLITE_DONE || m_db.Fail(rc);
}

bool SyncStore::Drop() { return m_db.Exec(kDrop); }

bool SyncStore::ReadAccount(std::optional<SyncAccount>& account) {
    account.reset();
    bool exists = false;
    if (!Exists(exists)) return false;
    if (!exists) return true;
    SqliteStatement stmt(m_db.m_db,
                         "SELECT URL, USER, PASSWORD_SOURCE, CALENDAR_NAME, CALENDAR_URL, PINNED_SHA256 "
                         "FROM SYNC_ACCOUNT WHERE ONE = 1;");
    if (!stmt.prepared()) return m_db.Fail(stmt.rc());
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        account = SyncAccount{ColumnText(stmt.get(), 0), ColumnText(stmt.get(), 1), ColumnText(stmt.get(), 2),
                              ColumnText(stmt.get(), 3), ColumnText(stmt.get(), 4), ColumnText(stmt.get(), 5)};
    }
    return rc == SQLITE_ROW || rc == SQLITE_DONE || m_db.Fail(rc);
}

bool SyncStore::WriteAccount(const SyncAccount& a) {
    SqliteStatement stmt(m_db.m_db,
                         "INSERT OR REPLACE INTO SYNC_ACCOUNT(ONE, URL, USER, PASSWORD_SOURCE, CALENDAR_NAME, "
                         "CALENDAR_URL, PINNED_SHA256) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6);");
    if (!stmt.prepared()) return m_db.Fail(stmt.rc());
    BindText(stmt.get(), 1, a.url);
    BindText(stmt.get(), 2, a.user);
    BindText(stmt.get(), 3, a.passwordSource);
    BindText(stmt.get(), 4, a.calendarName);
    BindText(stmt.get(), 5, a.calendarUrl);
    BindText(stmt.get(), 6, a.pinnedSha256);
    const int rc = sqlite3_step(stmt.get());
    return rc == SQLITE_DONE || m_db.Fail(rc);
}

bool SyncStore::ReadCalendar(const std::string& url, SyncCalendarState& state) {
    state = {};
    sqlite3_stmt* stmt = m_db.Kept("SELECT TOKEN, CTAG, LISTED FROM SYNC_CALENDAR WHERE URL = ?1;");
    if (stmt == nullptr) return false;
    StatementUse use(stmt);
    BindText(stmt, 1, url);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) state = {ColumnText(stmt, 0), ColumnText(stmt, 1), sqlite3_column_int(stmt, 2) != 0};
    return rc == SQLITE_ROW || rc == SQLITE_DONE || m_db.Fail(rc);
}

bool SyncStore::WriteCalendar(const std::string& url, const SyncCalendarState& state) {
    sqlite3_stmt* stmt =
        m_db.Kept("INSERT OR REPLACE INTO SYNC_CALENDAR(URL, TOKEN, CTAG, LISTED) VALUES (?1, ?2, ?3, ?4);");
    if (stmt == nullptr) return false;
    StatementUse use(stmt);
    BindText(stmt, 1, url);
    BindText(stmt, 2, state.token);
    BindText(stmt, 3, state.ctag);
    sqlite3_bind_int(stmt, 4, state.listed ? 1 : 0);
    const int rc = sqlite3_step(stmt);
    return rc == SQLITE_DONE || m_db.Fail(rc);
}

bool SyncStore::AdoptUntracked(const std::function<std::string(int64_t id)>& makeUid) {
    if (!m_db.Exec("INSERT INTO SYNC_ITEM(ID, USER_DUE) SELECT ID, noticeTime FROM INFO "
                   "WHERE ID NOT IN (SELECT ID FROM SYNC_ITEM);") ||
        !m_db.EnsureUidTable()) {
        return false;
    }
    // An imported reminder keeps the UID of the file it came from, so that two stores that
    // imported one file meet on the server as one task.
    if (!m_db.Exec("UPDATE OR IGNORE SYNC_ITEM SET UID = (SELECT UID FROM CALENDAR_UID WHERE CALENDAR_UID.ID = "
                   "SYNC_ITEM.ID) WHERE UID IS NULL;")) {
        return false;
    }
    std::vector<int64_t> ids;
    {
        SqliteStatement stmt(m_db.m_db, "SELECT ID FROM SYNC_ITEM WHERE UID IS NULL;");
        if (!stmt.prepared()) return m_db.Fail(stmt.rc());
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(stmt.get(), 0));
        if (rc != SQLITE_DONE) return m_db.Fail(rc);
    }
    SqliteStatement set(m_db.m_db, "UPDATE SYNC_ITEM SET UID = ?1 WHERE ID = ?2;");
    if (!set.prepared()) return m_db.Fail(set.rc());
    for (int64_t id : ids) {
        StatementUse use(set.get());
        BindText(set.get(), 1, makeUid(id));
        sqlite3_bind_int64(set.get(), 2, id);
        const int rc = sqlite3_step(set.get());
        if (rc != SQLITE_DONE) return m_db.Fail(rc);
    }
    return true;
}

bool SyncStore::Items(std::vector<SyncItem>& items) {
    items.clear();
    const std::string sql = std::string(kItemColumns) + "ORDER BY ID;";
    SqliteStatement stmt(m_db.m_db, sql.c_str());
    if (!stmt.prepared()) return m_db.Fail(stmt.rc());
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) items.push_back(ReadItem(stmt.get()));
    return rc == SQLITE_DONE || m_db.Fail(rc);
}

bool SyncStore::HasChanges(bool& changed) {
    changed = false;
    SqliteStatement stmt(m_db.m_db,
                         "SELECT 1 FROM SYNC_ITEM WHERE CHANGES != SYNCED UNION ALL "
                         "SELECT 1 FROM INFO WHERE ID NOT IN (SELECT ID FROM SYNC_ITEM) LIMIT 1;");
    if (!stmt.prepared()) return m_db.Fail(stmt.rc());
    const int rc = sqlite3_step(stmt.get());
    changed = rc == SQLITE_ROW;
    return rc == SQLITE_ROW || rc == SQLITE_DONE || m_db.Fail(rc);
}

namespace {
const std::string kByUid = std::string(kItemColumns) + "WHERE UID = ?1;";
const std::string kById = std::string(kItemColumns) + "WHERE ID = ?1;";
}  // namespace

bool SyncStore::FindByUid(const std::string& uid, std::optional<SyncItem>& item) {
    return FindItem(
        kByUid.c_str(), [&uid](sqlite3_stmt* stmt) { BindText(stmt, 1, uid); }, item);
}

bool SyncStore::FindById(int64_t id, std::optional<SyncItem>& item) {
    return FindItem(
        kById.c_str(), [id](sqlite3_stmt* stmt) { sqlite3_bind_int64(stmt, 1, id); }, item);
}

bool SyncStore::FindItem(const char* sql, const std::function<void(sqlite3_stmt*)>& bind,
                         std::optional<SyncItem>& item) {
    item.reset();
    sqlite3_stmt* stmt = m_db.Kept(sql);
    if (stmt == nullptr) return false;
    StatementUse use(stmt);
    bind(stmt);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) item = ReadItem(stmt);
    return rc == SQLITE_ROW || rc == SQLITE_DONE || m_db.Fail(rc);
}

bool SyncStore::Save(const SyncItem& item, int64_t syncedAt) {
    sqlite3_stmt* stmt = m_db.Kept(
        "INSERT INTO SYNC_ITEM(ID, UID, HREF, ETAG, AGREED, USER_DUE, CHANGES, SYNCED, DELETED, AGREED_TEXT, "
        "AGREED_DUE, AGREED_INTERVAL, AGREED_FINISHED) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, 0, ?8, ?9, ?10, ?11, ?12) "
        "ON CONFLICT(ID) DO UPDATE SET UID = ?2, HREF = ?3, ETAG = ?4, AGREED = ?5, USER_DUE = ?6, DELETED = ?8, "
        "AGREED_TEXT = ?9, AGREED_DUE = ?10, AGREED_INTERVAL = ?11, AGREED_FINISHED = ?12;");
    if (stmt == nullptr) return false;
    {
        StatementUse use(stmt);
        sqlite3_bind_int64(stmt, 1, item.id);
        BindText(stmt, 2, item.uid);
        BindText(stmt, 3, item.href);
        BindText(stmt, 4, item.etag);
        BindText(stmt, 5, item.agreed);
        sqlite3_bind_int(stmt, 6, item.userDue);
        sqlite3_bind_int(stmt, 8, item.deleted ? 1 : 0);
        BindText(stmt, 9, item.agreedFields.text);
        sqlite3_bind_int(stmt, 10, item.agreedFields.due);
        sqlite3_bind_int(stmt, 11, item.agreedFields.interval);
        sqlite3_bind_int(stmt, 12, item.agreedFields.finished ? 1 : 0);
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) return m_db.Fail(rc);
    }
    sqlite3_stmt* synced = m_db.Kept(
        "UPDATE SYNC_ITEM SET SYNCED = CASE WHEN ?2 < 0 THEN CHANGES ELSE ?2 END "
        "WHERE ID = ?1;");
    if (synced == nullptr) return false;
    StatementUse use(synced);
    sqlite3_bind_int64(synced, 1, item.id);
    sqlite3_bind_int64(synced, 2, syncedAt);
    const int rc = sqlite3_step(synced);
    return rc == SQLITE_DONE || m_db.Fail(rc);
}

bool SyncStore::Remove(int64_t id) {
    sqlite3_stmt* stmt = m_db.Kept("DELETE FROM SYNC_ITEM WHERE ID = ?1;");
    if (stmt == nullptr) return false;
    StatementUse use(stmt);
    sqlite3_bind_int64(stmt, 1, id);
    const int rc = sqlite3_step(stmt);
    return rc == SQLITE_DONE || m_db.Fail(rc);
}

bool SyncStore::ForgetServer() {
    return m_db.Exec(
        "DELETE FROM SYNC_ITEM WHERE DELETED = 1; UPDATE SYNC_ITEM SET HREF = '', ETAG = '', "
        "AGREED = '', AGREED_TEXT = '', SYNCED = 0; DELETE FROM SYNC_CALENDAR;");
}
