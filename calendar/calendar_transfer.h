// SPDX-License-Identifier: MIT
// Moving reminders between a store and iCalendar text or files. These are the calls
// behind the command line's export and import and any menu that offers the same.
#pragma once

#include <cstdint>
#include <string>

class NoticeDb;

enum class CalendarStatus {
    Ok,
    StoreFailed,  // the store could not be opened, read or written
    BadInput,     // the calendar could not be read, or is malformed
    WriteFailed,  // the calendar file could not be written
    Unavailable,  // the calendar support could not be loaded
};

struct CalendarOutcome {
    CalendarStatus status = CalendarStatus::Ok;
    std::string message;  // one line naming the cause, when not Ok
    int exported = 0;
    int added = 0;
    int updated = 0;
    int skipped = 0;  // components without a summary

    bool ok() const { return status == CalendarStatus::Ok; }
};

// Every reminder, pending and finished, as one VCALENDAR.
CalendarOutcome ExportCalendarText(NoticeDb& db, int32_t now, std::string& text);

// All of `text` in one transaction, or nothing. A UID imported before, or one of our
// own exports, updates its reminder instead of adding another. `source` names the
// input in messages ("FILE:LINE: reason").
CalendarOutcome ImportCalendarText(NoticeDb& db, const std::string& text, int32_t now, const std::string& source);

// The same on files, opening the store at `storePath`. The export replaces
// `filePath` only once the whole calendar is written.
CalendarOutcome ExportRemindersToFile(const std::string& storePath, const std::string& filePath);
CalendarOutcome ImportRemindersFromFile(const std::string& storePath, const std::string& filePath);
