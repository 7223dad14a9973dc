// SPDX-License-Identifier: MIT
#include "data/sync_store.h"

#include "data/notice_db.h"
#include "data/random_hex.h"
#include "data/sqlite_statement.h"

#include <string_view>

namespace {

// What the user changed goes to the server, and only that. Every write declares where it
// comes from (write_origin.h) in SYNC_WRITE_ORIGIN for the length of its transaction; a
// writer that declares nothing is taken for the user. The sync's own writes count for
// nothing; a local rescheduling (the pop-up's, its notification's, tavro snooze) counts
// only for the other fields it changed, and its due time stays here.
#define TAVRO_ORIGIN "(SELECT ORIGIN FROM SYNC_WRITE_ORIGIN WHERE ONE = 1)"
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
    "CREATE TABLE IF NOT EXISTS SYNC_WRITE_ORIGIN(ONE INTEGER PRIMARY KEY CHECK(ONE = 1),"
    " ORIGIN TEXT NOT NULL DEFAULT 'user');"
    "INSERT OR IGNORE INTO SYNC_WRITE_ORIGIN(ONE, ORIGIN) VALUES (1, 'user');"
    // Conflicts, kept with the merge that met them until a sync has told them.
    "CREATE TABLE IF NOT EXISTS SYNC_CONFLICT(ID INTEGER PRIMARY KEY AUTOINCREMENT, LINE TEXT NOT NULL);"
    // The triggers of earlier versions, which told a user's edit by the columns it named.
    "DROP TRIGGER IF EXISTS SYNC_INFO_INSERT; DROP TRIGGER IF EXISTS SYNC_INFO_EDIT;"
    "DROP TRIGGER IF EXISTS SYNC_INFO_ANSWER; DROP TRIGGER IF EXISTS SYNC_INFO_DELETE;"
    // A reminder put back under its own ID (the task list's undo) is the one the server
    // knows: its tombstone comes alive again, and nothing is deleted there. Whether the
    // server still has it is not known (a delete may have reached it unrecorded), so its
    // next upload goes up whole (SYNCED -1, SyncItem::mustUpload).
    "CREATE TRIGGER IF NOT EXISTS SYNC_INFO_ADDED AFTER INSERT ON INFO WHEN " TAVRO_ORIGIN " IS NOT 'sync' BEGIN"
    " INSERT OR IGNORE INTO SYNC_ITEM(ID, USER_DUE) VALUES (new.ID, new.noticeTime);"
    " UPDATE SYNC_ITEM SET DELETED = 0, CHANGES = CHANGES + 1, SYNCED = -1 WHERE ID = new.ID AND DELETED = 1; END;"
    "CREATE TRIGGER IF NOT EXISTS SYNC_INFO_CHANGED AFTER UPDATE ON INFO WHEN " TAVRO_ORIGIN " IS NOT 'sync'"
    " AND (old.isOver IS NOT new.isOver OR old.noticeInterval IS NOT new.noticeInterval"
    " OR old.noticeContent IS NOT new.noticeContent"
    " OR (" TAVRO_ORIGIN " IS 'user' AND old.noticeTime IS NOT new.noticeTime)) BEGIN"
    " INSERT OR IGNORE INTO SYNC_ITEM(ID, USER_DUE, CHANGES) VALUES (new.ID, old.noticeTime, 0);"
    " UPDATE SYNC_ITEM SET CHANGES = CHANGES + 1, USER_DUE = CASE WHEN " TAVRO_ORIGIN " IS 'user'"
    " AND old.noticeTime IS NOT new.noticeTime THEN new.noticeTime ELSE USER_DUE END WHERE ID = new.ID; END;"
    // A reminder the server never saw leaves nothing behind; one it saw stays as a
    // tombstone until the server's copy is deleted.
    "CREATE TRIGGER IF NOT EXISTS SYNC_INFO_REMOVED AFTER DELETE ON INFO WHEN " TAVRO_ORIGIN " IS NOT 'sync' BEGIN"
    " DELETE FROM SYNC_ITEM WHERE ID = old.ID AND HREF = '';"
    " UPDATE SYNC_ITEM SET DELETED = 1, CHANGES = CHANGES + 1 WHERE ID = old.ID; END;"
    // The repeat rule is a field like the others.
    "CREATE TRIGGER IF NOT EXISTS SYNC_SERIES_ADDED AFTER INSERT ON RECURRENCE WHEN " TAVRO_ORIGIN
    " IS NOT 'sync' BEGIN UPDATE SYNC_ITEM SET CHANGES = CHANGES + 1 WHERE ID = new.ID AND DELETED = 0; END;"
    "CREATE TRIGGER IF NOT EXISTS SYNC_SERIES_CHANGED AFTER UPDATE ON RECURRENCE WHEN " TAVRO_ORIGIN
    " IS NOT 'sync' AND old.SERIES IS NOT new.SERIES BEGIN"
    " UPDATE SYNC_ITEM SET CHANGES = CHANGES + 1 WHERE ID = new.ID AND DELETED = 0; END;"
    "CREATE TRIGGER IF NOT EXISTS SYNC_SERIES_REMOVED AFTER DELETE ON RECURRENCE WHEN " TAVRO_ORIGIN
    " IS NOT 'sync' BEGIN UPDATE SYNC_ITEM SET CHANGES = CHANGES + 1 WHERE ID = old.ID AND DELETED = 0; END;";
#undef TAVRO_ORIGIN

const char* const kDrop =
    "DROP TRIGGER IF EXISTS SYNC_INFO_INSERT; DROP TRIGGER IF EXISTS SYNC_INFO_EDIT;"
    "DROP TRIGGER IF EXISTS SYNC_INFO_ANSWER; DROP TRIGGER IF EXISTS SYNC_INFO_DELETE;"
    "DROP TRIGGER IF EXISTS SYNC_INFO_ADDED; DROP TRIGGER IF EXISTS SYNC_INFO_CHANGED;"
    "DROP TRIGGER IF EXISTS SYNC_INFO_REMOVED; DROP TRIGGER IF EXISTS SYNC_SERIES_ADDED;"
    "DROP TRIGGER IF EXISTS SYNC_SERIES_CHANGED; DROP TRIGGER IF EXISTS SYNC_SERIES_REMOVED;"
    "DROP TABLE IF EXISTS SYNC_ITEM; DROP TABLE IF EXISTS SYNC_CALENDAR; DROP TABLE IF EXISTS SYNC_ACCOUNT;"
    "DROP TABLE IF EXISTS SYNC_WRITE_ORIGIN; DROP TABLE IF EXISTS SYNC_CONFLICT;";

// The agreed columns, one per field of the table, in its order.
void BindField(sqlite3_stmt* stmt, int index, const std::string& v) { BindText(stmt, index, v); }
void BindField(sqlite3_stmt* stmt, int index, int32_t v) { sqlite3_bind_int(stmt, index, v); }
void BindField(sqlite3_stmt* stmt, int index, bool v) { sqlite3_bind_int(stmt, index, v ? 1 : 0); }
void BindField(sqlite3_stmt* stmt, int index, const RepeatSeries& v) { BindText(stmt, index, v.series); }
void ReadField(sqlite3_stmt* stmt, int column, std::string& v) { v = ColumnText(stmt, column); }
void ReadField(sqlite3_stmt* stmt, int column, int32_t& v) { v = sqlite3_column_int(stmt, column); }
void ReadField(sqlite3_stmt* stmt, int column, bool& v) { v = sqlite3_column_int(stmt, column) != 0; }
void ReadField(sqlite3_stmt* stmt, int column, RepeatSeries& v) { v = {{}, ColumnText(stmt, column)}; }

// "A, B, C" of the agreed columns; with `assign`, "A = ?n, B = ?n+1, ..." from `first`.
std::string AgreedColumns(int first = 0) {
    std::string out;
    for (size_t i = 0; i < kReminderFieldCount; ++i) {
        if (i > 0) out += ", ";
        out += kFieldNames[i].agreedColumn;
        if (first > 0) out += " = ?" + std::to_string(first + static_cast<int>(i));
    }
    return out;
}

std::string Placeholders(int first) {
    std::string out;
    for (size_t i = 0; i < kReminderFieldCount; ++i) out += (i > 0 ? ", ?" : "?") + std::to_string(first + static_cast<int>(i));
    return out;
}

void BindAgreed(sqlite3_stmt* stmt, int first, const SyncAgreedFields& fields) {
    int index = first;
    ForEachReminderField([&](auto entry) { BindField(stmt, index++, fields.*(entry.member)); });
}

constexpr int kAgreedFrom = 9;  // the first agreed column of kItemColumns

const std::string kItemColumns =
    "SELECT ID, UID, HREF, ETAG, AGREED, USER_DUE, CHANGES, SYNCED, DELETED, " + AgreedColumns() + " FROM SYNC_ITEM ";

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
    int column = kAgreedFrom;
    ForEachReminderField([&](auto entry) { ReadField(stmt, column++, item.agreedFields.*(entry.member)); });
    return item;
}

// The agreed columns an older store lacks; a series agreed then is the one kept here.
bool AddMissingAgreedColumns(sqlite3* db) {
    for (const FieldNames& names : kFieldNames) {
        SqliteStatement probe(db, "SELECT 1 FROM pragma_table_info('SYNC_ITEM') WHERE name = ?1;");
        if (!probe.prepared()) return false;
        sqlite3_bind_text(probe.get(), 1, names.agreedColumn, -1, SQLITE_STATIC);
        const int rc = sqlite3_step(probe.get());
        if (rc == SQLITE_ROW) continue;
        if (rc != SQLITE_DONE) return false;
        const std::string add = std::string("ALTER TABLE SYNC_ITEM ADD COLUMN ") + names.agreedColumn +
                                " TEXT NOT NULL DEFAULT '';";
        if (sqlite3_exec(db, add.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        if (std::string_view(names.agreedColumn) == kFieldNames[static_cast<size_t>(ReminderField::Repeat)].agreedColumn &&
            sqlite3_exec(db,
                         "UPDATE SYNC_ITEM SET AGREED_REPEAT = COALESCE((SELECT SERIES FROM RECURRENCE WHERE "
                         "RECURRENCE.ID = SYNC_ITEM.ID), '') WHERE AGREED != '';",
                         nullptr, nullptr, nullptr) != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool SyncStore::Ensure() {
    if (!m_db.EnsureCalendarTables() || !m_db.Exec(kSchema)) return false;
    return AddMissingAgreedColumns(m_db.m_db) || m_db.Fail(sqlite3_errcode(m_db.m_db));
}

// Asks the schema table instead of SYNC_ACCOUNT itself, because a statement naming a missing table
// does not prepare and would look like a database error.
bool SyncStore::Exists(bool& exists) {
    SqliteStatement probe(m_db.m_db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'SYNC_ACCOUNT';");
    if (!probe.prepared()) return m_db.Fail(probe.rc());
    const int rc = sqlite3_step(probe.get());
    exists = rc == SQLITE_ROW;
    return rc == SQLITE_ROW || rc == SQLITE_DONE || m_db.Fail(rc);
}

bool SyncStore::Drop() {
    m_db.m_tables.clear();  // SYNC_WRITE_ORIGIN among them
    return m_db.Exec(kDrop);
}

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
    return m_db.Run(
        "INSERT OR REPLACE INTO SYNC_ACCOUNT(ONE, URL, USER, PASSWORD_SOURCE, CALENDAR_NAME, "
        "CALENDAR_URL, PINNED_SHA256) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6);",
        a.url, a.user, a.passwordSource, a.calendarName, a.calendarUrl, a.pinnedSha256);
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
        !m_db.EnsureCalendarTables()) {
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
    SqliteStatement set(m_db.m_db, "UPDATE OR IGNORE SYNC_ITEM SET UID = ?1 WHERE ID = ?2;");
    if (!set.prepared()) return m_db.Fail(set.rc());
    for (int64_t id : ids) {
        std::string uid = makeUid(id);
        // The UID of its ID may be taken: a reminder deleted here came back from the server
        // under a new ID (an edit there beat the delete), and the task list's undo then put
        // the old one back. That one is another reminder now, with a UID of its own.
        for (int attempt = 0;; ++attempt) {
            StatementUse use(set.get());
            BindText(set.get(), 1, uid);
            sqlite3_bind_int64(set.get(), 2, id);
            const int rc = sqlite3_step(set.get());
            if (rc != SQLITE_DONE) return m_db.Fail(rc);
            if (sqlite3_changes(m_db.m_db) > 0) break;
            if (attempt > 8) return m_db.Fail(SQLITE_CONSTRAINT);
            uid = makeUid(id);
            uid.insert(uid.find('@') == std::string::npos ? uid.size() : uid.find('@'), "-" + RandomHex(4));
        }
        if (uid != makeUid(id) && !m_db.RememberUid(uid, id)) return false;
    }
    return true;
}

bool SyncStore::Items(std::vector<SyncItem>& items) {
    items.clear();
    const std::string sql = kItemColumns + "ORDER BY ID;";
    SqliteStatement stmt(m_db.m_db, sql.c_str());
    if (!stmt.prepared()) return m_db.Fail(stmt.rc());
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) items.push_back(ReadItem(stmt.get()));
    return rc == SQLITE_DONE || m_db.Fail(rc);
}

// The first half finds edits, new reminders and tombstones, as each trigger leaves CHANGES ahead
// of SYNCED. The second half finds reminders that have no sync row at all, such as those made
// before the triggers existed. One hit is enough, hence the LIMIT.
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
const std::string kByUid = kItemColumns + "WHERE UID = ?1;";
const std::string kById = kItemColumns + "WHERE ID = ?1;";
const std::string kSaveItem =
    "INSERT INTO SYNC_ITEM(ID, UID, HREF, ETAG, AGREED, USER_DUE, CHANGES, SYNCED, DELETED, " + AgreedColumns() +
    ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, 0, ?8, " + Placeholders(kAgreedFrom) +
    ") ON CONFLICT(ID) DO UPDATE SET UID = ?2, HREF = ?3, ETAG = ?4, AGREED = ?5, USER_DUE = ?6, DELETED = ?8, " +
    AgreedColumns(kAgreedFrom) + ";";
const std::string kRecordPushed = "UPDATE SYNC_ITEM SET HREF = ?2, ETAG = ?3, AGREED = ?4, SYNCED = ?5, " +
                                  AgreedColumns(kAgreedFrom) + " WHERE ID = ?1;";
const std::string kPushedTombstone =
    "INSERT OR IGNORE INTO SYNC_ITEM(ID, UID, HREF, ETAG, AGREED, USER_DUE, CHANGES, SYNCED, DELETED, " +
    AgreedColumns() + ") VALUES (?1, ?6, ?2, ?3, ?4, 0, ?5 + 1, ?5, 1, " + Placeholders(kAgreedFrom) + ");";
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
    sqlite3_stmt* stmt = m_db.Kept(kSaveItem.c_str());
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
        BindAgreed(stmt, kAgreedFrom, item.agreedFields);
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) return m_db.Fail(rc);
    }
    return m_db.Run("UPDATE SYNC_ITEM SET SYNCED = CASE WHEN ?2 < 0 THEN CHANGES ELSE ?2 END WHERE ID = ?1;", item.id,
                    syncedAt);
}

bool SyncStore::RecordPushed(const SyncItem& sent, int64_t changesSent) {
    for (const std::string* sql : {&kRecordPushed, &kPushedTombstone}) {
        sqlite3_stmt* stmt = m_db.Kept(sql->c_str());
        if (stmt == nullptr) return false;
        StatementUse use(stmt);
        sqlite3_bind_int64(stmt, 1, sent.id);
        BindText(stmt, 2, sent.href);
        BindText(stmt, 3, sent.etag);
        BindText(stmt, 4, sent.agreed);
        sqlite3_bind_int64(stmt, 5, changesSent);
        if (sql == &kPushedTombstone) BindText(stmt, 6, sent.uid);
        BindAgreed(stmt, kAgreedFrom, sent.agreedFields);
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) return m_db.Fail(rc);
        if (sqlite3_changes(m_db.m_db) > 0) return true;
    }
    return true;
}

bool SyncStore::RemoveIfUnchanged(int64_t id, int64_t changes, bool& removed) {
    sqlite3_stmt* stmt = m_db.Kept("DELETE FROM SYNC_ITEM WHERE ID = ?1 AND CHANGES = ?2;");
    if (stmt == nullptr) return false;
    StatementUse use(stmt);
    sqlite3_bind_int64(stmt, 1, id);
    sqlite3_bind_int64(stmt, 2, changes);
    const int rc = sqlite3_step(stmt);
    removed = sqlite3_changes(m_db.m_db) > 0;
    return rc == SQLITE_DONE || m_db.Fail(rc);
}

bool SyncStore::ForgetServerCopy(int64_t id) {
    return m_db.Run("UPDATE SYNC_ITEM SET HREF = '', ETAG = '' WHERE ID = ?1;", id);
}

bool SyncStore::AddConflict(const std::string& line) {
    return m_db.Run("INSERT INTO SYNC_CONFLICT(LINE) VALUES (?1);", line);
}

bool SyncStore::TakeConflicts(std::vector<std::string>& lines) {
    {
        SqliteStatement stmt(m_db.m_db, "SELECT LINE FROM SYNC_CONFLICT ORDER BY ID;");
        if (!stmt.prepared()) return m_db.Fail(stmt.rc());
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) lines.push_back(ColumnText(stmt.get(), 0));
        if (rc != SQLITE_DONE) return m_db.Fail(rc);
    }
    return m_db.Exec("DELETE FROM SYNC_CONFLICT;");
}

bool SyncStore::Remove(int64_t id) { return m_db.Run("DELETE FROM SYNC_ITEM WHERE ID = ?1;", id); }

bool SyncStore::ForgetServer() {
    return m_db.Exec(
        "DELETE FROM SYNC_ITEM WHERE DELETED = 1; UPDATE SYNC_ITEM SET HREF = '', ETAG = '', "
        "AGREED = '', AGREED_TEXT = '', AGREED_REPEAT = '', SYNCED = 0; DELETE FROM SYNC_CALENDAR;");
}
