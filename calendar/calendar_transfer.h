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
#include <string>

#include "calendar/calendar_outcome.h"
#include "calendar/calendar_output.h"
#include "calendar/ical_lines.h"

class NoticeDb;

// "imported 5 reminders (2 added, 1 updated, 2 unchanged): 3 will pop up, 1 listed only,
// 1 finished; skipped 2: 1 cancelled, 1 without a summary".
std::string ImportSummary(const CalendarOutcome& outcome);

// Every reminder, pending and finished, as one VCALENDAR, written to `out` a page of the
// store at a time. A store that has no identity yet gets the one the export carries only
// once all of it is written and complete, so a failed export changes nothing.
CalendarOutcome ExportCalendar(NoticeDb& db, int32_t now, CalendarOutput& out);
// The same as text.
CalendarOutcome ExportCalendarText(NoticeDb& db, int32_t now, std::string& text);

// A calendar file read and checked for form, ready to be imported; `source` names it in
// messages ("FILE:LINE: reason").
struct CheckedCalendar {
    std::string source;
    std::string text;
    CalendarOutline outline;
};
// Takes `text` as `calendar`, or gives the refusal of a malformed one.
CalendarOutcome CheckCalendar(std::string text, const std::string& source, CheckedCalendar& calendar);
// Reads every item as an import would, touching no store: a file whose items cannot all
// be read is refused before any store is made for it.
CalendarOutcome CheckCalendarItems(const CheckedCalendar& calendar, int32_t now);
// Imports it item by item, in one transaction, or nothing: an item that cannot be read
// refuses the whole file.
CalendarOutcome ImportCheckedCalendar(NoticeDb& db, const CheckedCalendar& calendar, int32_t now);
// Both from text.
CalendarOutcome ImportCalendarText(NoticeDb& db, const std::string& text, int32_t now, const std::string& source);
// The refusal of a malformed calendar, as ImportCalendarText gives it.
CalendarOutcome RefusedCalendar(const std::string& source, int line, const std::string& reason);

// The same on files, opening the store at `storePath`. The export replaces `filePath`
// only once the whole calendar is written, and a file that cannot be written changes
// nothing in the store; an import reads and checks the whole file first, so a refused
// file leaves no store behind.
CalendarOutcome ExportRemindersToFile(const std::string& storePath, const std::string& filePath);
CalendarOutcome ImportRemindersFromFile(const std::string& storePath, const std::string& filePath);
