// SPDX-License-Identifier: MIT
// The one mapping between reminders and iCalendar to-dos and events, shared by calendar
// files (calendar_transfer.h) and the CalDAV sync. Together with component_prints.h and
// reminder_merge.h it is the whole rule by which either side's changes are taken:
//
//   1. ReadReminder: an item (a VTODO or VEVENT with the instances that move or cancel
//      its occurrences) -> ReminderFields, and whether it pops up, is only listed, is
//      finished or is skipped (and why).
//   2. PrintsOf (component_prints.h): per field, a fingerprint of what the item says,
//      kept with the last agreed copy; comparing the prints of the agreed copy and a new
//      copy tells which fields the other side changed since.
//   3. MergeReminder (reminder_merge.h): fields the other side changed come from it,
//      the rest stay as the user has them here.
//   4. ApplyReminderOnto: our fields written onto the last agreed copy, only where they
//      differ from what that copy says, so every property we do not own (descriptions,
//      attendees, other programs' X- properties) survives byte for byte; or NewTodoFor
//      for a reminder no calendar gave us.
//
// No store, no files: the caller keeps the agreed copies (files: table CALENDAR_COPY;
// sync: its own state) and passes them in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <libical/ical.h>

#include "calendar/calendar_error.h"
#include "calendar/ical_lines.h"
#include "calendar/ical_times.h"
#include "data/interval_table.h"
#include "data/notice_db.h"
#include "data/reminder_fields.h"

// What a reminder and a calendar item can tell each other: ReminderFields.

enum class ItemFate { PopsUp, ListedOnly, Finished, Skipped };

struct ReminderReading {
    ItemFate fate = ItemFate::Skipped;
    ReminderFields fields;
    std::optional<int32_t> created;  // CREATED, when given
    std::string skipReason;          // with Skipped: "cancelled", "without a summary", ...
    std::string warning;             // one line for the user about this item, when any
};

// Reads one item. `item` is its VTODO or VEVENT (for a series its master); `instances`
// are the components that move or cancel single occurrences (RECURRENCE-ID). `lines`
// (may be null) names the file lines for errors. False with `error` only when a
// property a reminder is made from cannot be read: the caller refuses the whole file.
bool ReadReminder(icalcomponent* item, const std::vector<icalcomponent*>& instances, const CalendarZones& zones,
                  int32_t now, const ComponentLines* lines, ReminderReading& reading, CalendarError& error);

// A to-do for a reminder that no calendar gave us.
icalcomponent* NewTodoFor(const ReminderFields& fields, const std::string& uid, int32_t created, int32_t now);

// Where a repeating item stands when written back. A file keeps the start it had (the
// occurrence a reminder stands at here is ours alone); a calendar server's copy moves on
// when a reminder was finished here, as the other clients of a to-do list expect.
enum class SeriesStart { Kept, MovesOn };

// `copy` (the last agreed item, owned by the caller and changed in place) with `fields`
// applied where they differ from what `copy` itself reads as; SEQUENCE, LAST-MODIFIED and
// DTSTAMP move on when anything changed. Returns whether anything did. A to-do without a
// time of its own that has one here gets it as DUE. With SeriesStart::MovesOn a repeating
// item whose reminder stands at a later occurrence moves on to it (MoveSeriesOn).
bool ApplyReminderOnto(icalcomponent* copy, const ReminderFields& fields, const CalendarZones& zones, int32_t now,
                       SeriesStart seriesStart = SeriesStart::Kept);

// Moves a repeating item on to the occurrence that pops up at `popup`: DTSTART, DUE, DTEND
// and absolute alarms shift by the distance from its first occurrence, in the zones they
// were written in, and a COUNT drops by the occurrences passed. False, and nothing
// changed, when `popup` is not after its first occurrence or past its last.
bool MoveSeriesOn(icalcomponent* item, int32_t popup, const CalendarZones& zones);

// The interval of the table nearest `seconds` (ties to the shorter).
int32_t NearestTableInterval(int64_t seconds);
