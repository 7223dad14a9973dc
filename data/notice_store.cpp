// SPDX-License-Identifier: MIT
#include "data/notice_store.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <sqlite3.h>

#include "data/data_paths.h"
#include "data/notice_schema.h"

namespace {

void ReportError(const char* format, char* message) {
    std::fprintf(stderr, format, message ? message : "unknown error");
    sqlite3_free(message);
}

int32_t ToInt32(const char* text) {
    // atoi's rule, without its undefined overflow: out-of-range values keep their low bits.
    return static_cast<int32_t>(static_cast<uint32_t>(std::strtoll(text, nullptr, 10)));
}

}  // namespace

NoticeStore::NoticeStore() { Open(GetNoticeDbPath()); }

NoticeStore::NoticeStore(const std::string& path) { Open(path); }

NoticeStore::~NoticeStore() { Close(); }

void NoticeStore::Open(const std::string& path) {
    m_db = nullptr;
    CreatePrivateDbFile(path);
    if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) {
        // Nothing can work without the store: the program ends before any window. Its
        // status stays 0, which start scripts have always seen from it, but it says why.
        std::fprintf(stderr, "%s: cannot open the reminder store %s: %s\n", program_invocation_short_name, path.c_str(),
                     m_db != nullptr ? sqlite3_errmsg(m_db) : "out of memory");
        sqlite3_close(m_db);
        m_db = nullptr;
        std::exit(0);
    }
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
}

void NoticeStore::Close() {
    sqlite3_close(m_db);
    m_db = nullptr;
}

namespace {

// Runs one prepared statement whose parameters 1..5 are the record's data columns.
bool RunRecordStatement(sqlite3* db, const char* sql, const sNotice& n, bool bindId) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        BindNoticeColumns(stmt, n);
        if (bindId) sqlite3_bind_int64(stmt, 6, n.ID);
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    bool ok = rc == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "SQL error: %s\n", sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    return ok;
}

}  // namespace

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

bool NoticeStore::Insert(const sNotice& notice) {
    return Changed(RunRecordStatement(m_db, kNoticeInsert, notice, false));
}

bool NoticeStore::Update(const sNotice& notice) {
    return Changed(RunRecordStatement(m_db, kNoticeUpdate, notice, true));
}

bool NoticeStore::UpdateAnswer(const sNotice& notice, bool finished) {
    return Changed(RunRecordStatement(m_db, finished ? kNoticeUpdate : kNoticeAnswerUpdate, notice, true));
}

bool NoticeStore::Delete(const sNotice& notice) {
    char sql[128];
    std::snprintf(sql, sizeof sql, "DELETE FROM INFO WHERE ID = %lld;", static_cast<long long>(notice.ID));
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        ReportError("SQL error: %s\n", error);
        return false;
    }
    return Changed(true);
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
    char* error = nullptr;
    if (sqlite3_exec(m_db, QuerySql(noticeTime, isOver).c_str(), &NoticeStore::OnRow, &rows, &error) != SQLITE_OK) {
        ReportError("SQL error: %s\n", error);
        rows.clear();
    }
    return rows;
}

std::optional<int32_t> NoticeStore::EarliestRaisedDue() {
    // In the due index's order, so the first match ends the scan.
    const char* const sql =
        "SELECT noticeTime FROM INFO WHERE isOver = 0 AND noticeInterval >= 1 ORDER BY noticeTime LIMIT 1;";
    sqlite3_stmt* stmt = nullptr;
    std::optional<int32_t> due;
    if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        due = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return due;
}

int NoticeStore::OnRow(void* context, int columnCount, char** values, char** names) {
    auto* rows = static_cast<std::vector<sNotice>*>(context);
    sNotice n;
    for (int i = 0; i < columnCount; ++i) {
        const char* value = values[i] ? values[i] : "NULL";
        const std::string name = names[i];
        std::fprintf(stdout, "%s = %s\n", names[i], value);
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
