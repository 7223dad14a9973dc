// SPDX-License-Identifier: MIT
// The merge of calendar items into a store, one item at a time, inside the caller's
// write transaction: what an import does with each item of a file, and what any other
// source of calendar items can do the same way.
//
// Per UID the store keeps what the calendar said the last time (table CALENDAR_COPY); a
// field changes only where the calendar changed it since, so what the user changed here
// stays, and a reminder finished here comes back only when the calendar reopened it. Our
// own exports carry what they said (X-TAVRO-AGREED), so importing an export of the same
// store changes nothing that was not edited elsewhere.
#pragma once

#include <string>

#include "calendar/calendar_outcome.h"
#include "calendar/ical_import.h"
#include "calendar/own_calendars.h"

class NoticeDb;

class CalendarMerge {
public:
    // Counts into `outcome`: added, updated, unchanged, and how the items now stand.
    CalendarMerge(NoticeDb& db, CalendarOutcome& outcome) : m_db(db), m_outcome(outcome) {}

    // The tables and the store's identity. Call once, inside a write transaction.
    bool Start();
    // Whether the item of `uid` is still, to the byte, what the calendar said the last
    // time (its file print is the one kept with its copy): then it is counted as
    // unchanged, as merging it would have counted it, and needs no reading.
    bool Known(const std::string& uid, const std::string& filePrint, bool& known);
    bool Merge(const CalendarItem& item);

private:
    bool Add(const CalendarItem& item);
    bool StoreSeries(int64_t id, const RepeatSeries& repeat);
    bool FindExisting(const CalendarItem& item, std::optional<sNotice>& row, bool& own);
    bool LocalFields(const sNotice& row, ReminderFields& fields);

    NoticeDb& m_db;
    CalendarOutcome& m_outcome;
    std::string m_identity;
    OwnCalendars m_copies;  // the kept copies, read with zones read once
};
