// SPDX-License-Identifier: MIT
#include "data/reminder_finish.h"

#include <algorithm>

#include <sqlite3.h>

#include "data/sqlite_statement.h"

void FinishReminder(sNotice& notice, const std::string* series, int32_t now, const NextOccurrenceFn& next) {
    if (series != nullptr && next) {
        // The occurrence after the one shown, and never one already past.
        int32_t following = 0;
        if (next(*series, std::max(notice.noticeTime, now), following) == OccurrenceAnswer::Found) {
            notice.noticeTime = following;
            notice.isOver = 0;
            return;
        }
    }
    notice.isOver = 1;
}

std::optional<std::string> ReadReminderSeries(sqlite3* db, int64_t id) {
    // A store that never had a repeating reminder has no such table: the statement
    // does not prepare, and nothing repeats.
    SqliteStatement stmt(db, "SELECT SERIES FROM RECURRENCE WHERE ID = ?1;");
    if (!stmt.prepared()) return std::nullopt;
    sqlite3_bind_int64(stmt.get(), 1, id);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    return std::string(text ? text : "");
}
