// SPDX-License-Identifier: MIT
// Moving reminders between a store and iCalendar text or files. These are the calls
// behind the command line's export and import and any menu that offers the same.
//
// An import merges: per UID the store keeps what the file said the last time (table
// CALENDAR_COPY); a field changes only where the file changed it since, so what the user
// changed here stays, and a reminder finished here comes back only when the file
// reopened it. Our own exports carry what they said (X-TAVRO-AGREED), so importing an
// export of the same store changes nothing that was not edited elsewhere.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class NoticeDb;
struct CalendarReading;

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
    int unchanged = 0;
    // The imported items as they now stand in the store.
    int popUp = 0;       // will pop up
    int listedOnly = 0;  // pending without a pop-up (no alarm)
    int finished = 0;
    int skipped = 0;                            // items not imported, all reasons
    std::map<std::string, int> skippedBecause;  // reason -> items
    std::vector<std::string> warnings;          // one line each, for the user

    bool ok() const { return status == CalendarStatus::Ok; }
};

// "imported 5 reminders (2 added, 1 updated, 2 unchanged): 3 will pop up, 1 listed only,
// 1 finished; skipped 2: 1 cancelled, 1 without a summary".
std::string ImportSummary(const CalendarOutcome& outcome);

// Every reminder, pending and finished, as one VCALENDAR.
CalendarOutcome ExportCalendarText(NoticeDb& db, int32_t now, std::string& text);

// All of a read calendar (ReadCalendar, ical_import.h) in one transaction, or nothing.
CalendarOutcome ImportCalendarReading(NoticeDb& db, const CalendarReading& reading);
// The same from text; `source` names the input in messages ("FILE:LINE: reason").
CalendarOutcome ImportCalendarText(NoticeDb& db, const std::string& text, int32_t now, const std::string& source);
// The refusal of a malformed calendar, as ImportCalendarText gives it.
CalendarOutcome RefusedCalendar(const std::string& source, int line, const std::string& reason);

// The same on files, opening the store at `storePath`. The export replaces `filePath`
// only once the whole calendar is written; an import reads and checks the whole file
// before the store is opened, so a refused file leaves no store behind.
CalendarOutcome ExportRemindersToFile(const std::string& storePath, const std::string& filePath);
CalendarOutcome ImportRemindersFromFile(const std::string& storePath, const std::string& filePath);
