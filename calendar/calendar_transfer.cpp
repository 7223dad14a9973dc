// SPDX-License-Identifier: MIT
#include "calendar/calendar_transfer.h"

#include <optional>
#include <vector>

#include "calendar/calendar_file_io.h"
#include "calendar/ical_export.h"
#include "calendar/ical_import.h"
#include "calendar/reminder_uid.h"
#include "data/notice_db.h"

namespace {

CalendarOutcome Failed(CalendarStatus status, std::string message) {
    CalendarOutcome outcome;
    outcome.status = status;
    outcome.message = std::move(message);
    return outcome;
}

// The reminder an item stands for: one its UID was imported as, or the reminder one
// of our own exports was made from.
bool FindExisting(NoticeDb& db, const std::string& uid, std::optional<sNotice>& existing) {
    existing.reset();
    int64_t id = -1;
    if (!db.FindUid(uid, id)) return false;
    if (id >= 0 && !db.Find(id, existing)) return false;
    if (existing) return true;
    int32_t addTime = 0;
    if (!ParseReminderUid(uid, id, addTime)) return true;
    if (!db.Find(id, existing)) return false;
    if (existing && existing->noticeAddTime != addTime) existing.reset();
    return true;
}

bool ImportItem(NoticeDb& db, const CalendarItem& item, CalendarOutcome& outcome) {
    std::optional<sNotice> existing;
    if (!FindExisting(db, item.uid, existing)) return false;
    sNotice n = item.notice;
    if (existing) {
        n.ID = existing->ID;
        if (!item.hasCreated) n.noticeAddTime = existing->noticeAddTime;
        bool changed = false;
        if (!db.Update(n, changed)) return false;
        ++outcome.updated;
        return true;
    }
    const int64_t id = db.Insert(n);
    if (id < 0 || !db.RememberUid(item.uid, id)) return false;
    ++outcome.added;
    return true;
}

}  // namespace

CalendarOutcome ExportCalendarText(NoticeDb& db, int32_t now, std::string& text) {
    std::vector<sNotice> notices;
    if (!db.List(true, notices)) return Failed(CalendarStatus::StoreFailed, db.Error());
    text = WriteCalendar(notices, now);
    CalendarOutcome outcome;
    outcome.exported = static_cast<int>(notices.size());
    return outcome;
}

CalendarOutcome ImportCalendarText(NoticeDb& db, const std::string& text, int32_t now, const std::string& source) {
    CalendarReading reading;
    CalendarError error;
    if (!ReadCalendar(text, now, reading, error)) {
        return Failed(CalendarStatus::BadInput, source + ":" + std::to_string(error.line) + ": " + error.reason);
    }
    CalendarOutcome outcome;
    outcome.skipped = reading.skipped;
    bool ok = db.Begin() && db.EnsureUidTable();
    for (size_t i = 0; ok && i < reading.items.size(); ++i) ok = ImportItem(db, reading.items[i], outcome);
    if (ok && db.Commit()) return outcome;
    const std::string why = db.Error();
    db.Rollback();
    return Failed(CalendarStatus::StoreFailed, why);
}

CalendarOutcome ExportRemindersToFile(const std::string& storePath, const std::string& filePath) {
    std::string error;
    auto db = NoticeDb::Open(storePath, error);
    if (!db) return Failed(CalendarStatus::StoreFailed, error);
    std::string text;
    CalendarOutcome outcome = ExportCalendarText(*db, NowSeconds32(), text);
    if (outcome.ok() && !WriteWholeFile(filePath, text, error)) return Failed(CalendarStatus::WriteFailed, error);
    return outcome;
}

CalendarOutcome ImportRemindersFromFile(const std::string& storePath, const std::string& filePath) {
    std::string text;
    std::string error;
    if (!ReadWholeFile(filePath, text, error)) return Failed(CalendarStatus::BadInput, error);
    auto db = NoticeDb::Open(storePath, error);
    if (!db) return Failed(CalendarStatus::StoreFailed, error);
    return ImportCalendarText(*db, text, NowSeconds32(), filePath);
}
