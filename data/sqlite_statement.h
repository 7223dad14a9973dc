// SPDX-License-Identifier: MIT
// Prepared SQLite statements that clean up after themselves on every return path.
#pragma once

#include <sqlite3.h>

#include <string>

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql) { m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~SqliteStatement() { sqlite3_finalize(m_stmt); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool prepared() const { return m_rc == SQLITE_OK; }
    int rc() const { return m_rc; }
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc;
};

// Resets a kept statement when a call is done with it, so that no half-read result
// holds the file's read lock between calls.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~StatementUse() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* m_stmt;
};

// Text bound by copy, and read back whole (an embedded NUL included); a NULL reads as "".
inline void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Binds each value to the next parameter, from ?1 on: text as above, whole numbers as 64-bit.
inline void BindValue(sqlite3_stmt* stmt, int index, const std::string& text) { BindText(stmt, index, text); }
inline void BindValue(sqlite3_stmt* stmt, int index, sqlite3_int64 number) { sqlite3_bind_int64(stmt, index, number); }
template <typename... Values>
void BindValues(sqlite3_stmt* stmt, const Values&... values) {
    int index = 0;
    (BindValue(stmt, ++index, values), ...);
}

inline std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}
