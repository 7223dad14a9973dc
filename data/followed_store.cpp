// SPDX-License-Identifier: MIT
#include "data/followed_store.h"

#include "data/notice_db.h"
#include "data/sqlite_statement.h"

#include <cstdint>
#include <functional>

namespace {

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS FOLLOWED_SOURCE(ID INTEGER PRIMARY KEY, KIND INT NOT NULL,"
    " URL TEXT UNIQUE NOT NULL, NAME TEXT NOT NULL, ETAG TEXT NOT NULL DEFAULT '',"
    " LAST_MODIFIED TEXT NOT NULL DEFAULT '', CHECKED_AT INT NOT NULL DEFAULT 0, ERROR TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE IF NOT EXISTS FOLLOWED_ALARM(ID INTEGER PRIMARY KEY,"
    " SOURCE INT NOT NULL, UID TEXT NOT NULL,"
    " TEXT TEXT NOT NULL, DUE INT NOT NULL, INTERVAL INT NOT NULL, FINISHED INT NOT NULL DEFAULT 0,"
    " RULE TEXT NOT NULL DEFAULT '', SERIES TEXT NOT NULL DEFAULT '',"
    " PRINT_TEXT INT NOT NULL DEFAULT 0, PRINT_WHEN INT NOT NULL DEFAULT 0,"
    " PRINT_INTERVAL INT NOT NULL DEFAULT 0, PRINT_STATUS INT NOT NULL DEFAULT 0, UNIQUE(SOURCE, UID));";

const char* const kAlarmColumns =
    "SELECT ID, SOURCE, UID, TEXT, DUE, INTERVAL, FINISHED, RULE, SERIES, PRINT_TEXT, PRINT_WHEN, PRINT_INTERVAL, "
    "PRINT_STATUS FROM FOLLOWED_ALARM ";

FollowedAlarm ReadAlarm(sqlite3_stmt* s) {
    FollowedAlarm a;
    a.id = sqlite3_column_int64(s, 0);
    a.source = sqlite3_column_int64(s, 1);
    a.uid = ColumnText(s, 2);
    a.text = ColumnText(s, 3);
    a.due = sqlite3_column_int(s, 4);
    a.interval = sqlite3_column_int(s, 5);
    a.finished = sqlite3_column_int(s, 6) != 0;
    a.rule = ColumnText(s, 7);
    a.series = ColumnText(s, 8);
    a.agreed = {static_cast<uint64_t>(sqlite3_column_int64(s, 9)), static_cast<uint64_t>(sqlite3_column_int64(s, 10)),
                static_cast<uint64_t>(sqlite3_column_int64(s, 11)), static_cast<uint64_t>(sqlite3_column_int64(s, 12))};
    return a;
}

}  // namespace

sNotice FollowedAlarm::AsNotice() const {
    sNotice n;
    n.ID = id;
    n.isOver = finished ? 1 : 0;
    n.noticeTime = due;
    n.noticeInterval = interval;
    n.noticeContent = text;
    return n;
}

std::string FollowedAlarmName(int64_t id) { return "f" + std::to_string(id); }

std::optional<int64_t> ParseFollowedAlarmName(const std::string& name) {
    if (name.size() < 2 || name[0] != 'f' || name.size() > 19) return std::nullopt;
    int64_t id = 0;
    for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        id = id * 10 + (name[i] - '0');
    }
    return id > 0 ? std::optional<int64_t>(id) : std::nullopt;
}

bool FollowedStore::Ensure() { return m_db.Exec(kSchema); }

bool FollowedStore::Exists(bool& exists) { return m_db.HasTable("FOLLOWED_SOURCE", exists); }

bool FollowedStore::Sources(std::vector<FollowedSource>& sources) {
    sources.clear();
    bool exists = false;
    if (!Exists(exists)) return false;
    if (!exists) return true;
    SqliteStatement stmt(m_db.m_db,
                         "SELECT ID, KIND, URL, NAME, ETAG, LAST_MODIFIED, CHECKED_AT, ERROR FROM FOLLOWED_SOURCE "
                         "ORDER BY ID;");
    if (!stmt.prepared()) return m_db.Fail(stmt.rc());
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = stmt.get();
        sources.push_back({sqlite3_column_int64(s, 0),
                           sqlite3_column_int(s, 1) == 0 ? FollowedKind::AccountCalendar : FollowedKind::Subscription,
                           ColumnText(s, 2), ColumnText(s, 3), ColumnText(s, 4), ColumnText(s, 5),
                           sqlite3_column_int64(s, 6), ColumnText(s, 7)});
    }
    return rc == SQLITE_DONE || m_db.Fail(rc);
}

bool FollowedStore::AddSource(FollowedSource& source) {
    SqliteStatement stmt(m_db.m_db, "INSERT INTO FOLLOWED_SOURCE(KIND, URL, NAME) VALUES (?1, ?2, ?3);");
    if (!stmt.prepared()) return m_db.Fail(stmt.rc());
    sqlite3_bind_int(stmt.get(), 1, source.kind == FollowedKind::AccountCalendar ? 0 : 1);
    BindText(stmt.get(), 2, source.url);
    BindText(stmt.get(), 3, source.name);
    const int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_DONE) return m_db.Fail(rc);
    source.id = sqlite3_last_insert_rowid(m_db.m_db);
    return true;
}

bool FollowedStore::SaveRefresh(const FollowedSource& source) {
    return m_db.Run(
        "UPDATE FOLLOWED_SOURCE SET ETAG = ?2, LAST_MODIFIED = ?3, CHECKED_AT = ?4, ERROR = ?5 "
        "WHERE ID = ?1;",
        source.id, source.etag, source.lastModified, source.checkedAt, source.error);
}

bool FollowedStore::RemoveSource(int64_t id) {
    SqliteStatement alarms(m_db.m_db, "DELETE FROM FOLLOWED_ALARM WHERE SOURCE = ?1;");
    SqliteStatement source(m_db.m_db, "DELETE FROM FOLLOWED_SOURCE WHERE ID = ?1;");
    for (SqliteStatement* stmt : {&alarms, &source}) {
        if (!stmt->prepared()) return m_db.Fail(stmt->rc());
        sqlite3_bind_int64(stmt->get(), 1, id);
        const int rc = sqlite3_step(stmt->get());
        if (rc != SQLITE_DONE) return m_db.Fail(rc);
    }
    return true;
}

namespace {
template <class Bind>
bool ReadAlarms(sqlite3* raw, const std::string& where, Bind bind, std::vector<FollowedAlarm>& alarms,
                const std::function<bool(int)>& fail) {
    alarms.clear();
    SqliteStatement stmt(raw, (std::string(kAlarmColumns) + where).c_str());
    if (!stmt.prepared()) return fail(stmt.rc());
    bind(stmt.get());
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) alarms.push_back(ReadAlarm(stmt.get()));
    return rc == SQLITE_DONE || fail(rc);
}
}  // namespace

bool FollowedStore::Alarms(int64_t source, std::vector<FollowedAlarm>& alarms) {
    return ReadAlarms(
        m_db.m_db, "WHERE SOURCE = ?1 ORDER BY ID;", [source](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, source); },
        alarms, [this](int rc) { return m_db.Fail(rc); });
}

bool FollowedStore::AllAlarms(bool includeFinished, std::vector<FollowedAlarm>& alarms) {
    alarms.clear();
    bool exists = false;
    if (!Exists(exists)) return false;
    if (!exists) return true;
    return ReadAlarms(
        m_db.m_db, includeFinished ? "ORDER BY ID;" : "WHERE FINISHED = 0 ORDER BY ID;", [](sqlite3_stmt*) {}, alarms,
        [this](int rc) { return m_db.Fail(rc); });
}

bool FollowedStore::FindAlarm(int64_t id, std::optional<FollowedAlarm>& alarm) {
    alarm.reset();
    bool exists = false;
    if (!Exists(exists)) return false;
    if (!exists) return true;
    std::vector<FollowedAlarm> found;
    if (!ReadAlarms(
            m_db.m_db, "WHERE ID = ?1;", [id](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, id); }, found,
            [this](int rc) { return m_db.Fail(rc); })) {
        return false;
    }
    if (!found.empty()) alarm = found.front();
    return true;
}

bool FollowedStore::SaveAlarm(FollowedAlarm& a) {
    SqliteStatement stmt(m_db.m_db,
                         "INSERT OR REPLACE INTO FOLLOWED_ALARM(ID, SOURCE, UID, TEXT, DUE, INTERVAL, FINISHED, RULE, "
                         "SERIES, PRINT_TEXT, PRINT_WHEN, PRINT_INTERVAL, PRINT_STATUS) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13);");
    if (!stmt.prepared()) return m_db.Fail(stmt.rc());
    sqlite3_stmt* s = stmt.get();
    if (a.id > 0) sqlite3_bind_int64(s, 1, a.id);
    sqlite3_bind_int64(s, 2, a.source);
    BindText(s, 3, a.uid);
    BindText(s, 4, a.text);
    sqlite3_bind_int(s, 5, a.due);
    sqlite3_bind_int(s, 6, a.interval);
    sqlite3_bind_int(s, 7, a.finished ? 1 : 0);
    BindText(s, 8, a.rule);
    BindText(s, 9, a.series);
    sqlite3_bind_int64(s, 10, static_cast<int64_t>(a.agreed.text));
    sqlite3_bind_int64(s, 11, static_cast<int64_t>(a.agreed.when));
    sqlite3_bind_int64(s, 12, static_cast<int64_t>(a.agreed.interval));
    sqlite3_bind_int64(s, 13, static_cast<int64_t>(a.agreed.status));
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) return m_db.Fail(rc);
    if (a.id <= 0) a.id = sqlite3_last_insert_rowid(m_db.m_db);
    return true;
}

bool FollowedStore::RemoveAlarm(int64_t id) { return m_db.Run("DELETE FROM FOLLOWED_ALARM WHERE ID = ?1;", id); }

bool FollowedStore::SaveIfUnchanged(const FollowedAlarm& asRead, const FollowedAlarm& answered, bool& changed) {
    changed = false;
    if (!m_db.Begin()) return false;
    std::optional<FollowedAlarm> now;
    if (!FindAlarm(asRead.id, now)) {
        m_db.Rollback();
        return false;
    }
    if (!now || *now != asRead) {
        m_db.Rollback();
        return true;
    }
    FollowedAlarm write = answered;
    if (!SaveAlarm(write) || !m_db.Commit()) {
        m_db.Rollback();
        return false;
    }
    changed = true;
    return true;
}

bool FollowedStore::Due(int32_t now, std::vector<FollowedAlarm>& alarms) {
    alarms.clear();
    bool exists = false;
    if (!Exists(exists)) return false;
    if (!exists) return true;
    return ReadAlarms(
        m_db.m_db, "WHERE FINISHED = 0 AND INTERVAL >= 1 AND DUE <= ?1 ORDER BY DUE, ID;",
        [now](sqlite3_stmt* s) { sqlite3_bind_int(s, 1, now); }, alarms, [this](int rc) { return m_db.Fail(rc); });
}

bool FollowedStore::EarliestDue(std::optional<int32_t>& due, std::optional<int32_t> after) {
    due.reset();
    bool exists = false;
    if (!Exists(exists)) return false;
    if (!exists) return true;
    SqliteStatement stmt(m_db.m_db,
                         "SELECT MIN(DUE) FROM FOLLOWED_ALARM WHERE FINISHED = 0 AND INTERVAL >= 1 AND DUE > ?1;");
    if (!stmt.prepared()) return m_db.Fail(stmt.rc());
    sqlite3_bind_int64(stmt.get(), 1, after ? int64_t{*after} : INT64_MIN);
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW && sqlite3_column_type(stmt.get(), 0) != SQLITE_NULL) due = sqlite3_column_int(stmt.get(), 0);
    return rc == SQLITE_ROW || rc == SQLITE_DONE || m_db.Fail(rc);
}
