// SPDX-License-Identifier: MIT
// Reading reminders out of an iCalendar file: the VTODO and VEVENT items of any
// calendar, with their alarms, recurrences and time zones. Nothing here touches a store.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "calendar/calendar_error.h"
#include "calendar/component_prints.h"
#include "calendar/reminder_mapping.h"

struct CalendarItem {
    // The item's UID; for one without a UID a key made from what it says, so that
    // importing the same file again still finds it.
    std::string uid;
    // The item names a UID more than once: which one it goes by cannot be told.
    bool uidRepeated = false;
    bool uidGiven = true;     // false: `uid` is the key made from what it says
    bool todo = true;         // a VTODO; else a VEVENT
    ReminderReading reading;  // never Skipped
    ComponentPrints prints;
    // The item as the file has it (a VCALENDAR with the item, its moved instances and
    // the zones they use): the agreed copy for the next import and for exports.
    std::string copy;
    int sequence = 0;
    int64_t lastModified = 0;
    // Set when one of our exports made the item: the store that did and what it said.
    std::string agreedStore;
    ComponentPrints agreedPrints;
};

struct CalendarReading {
    std::vector<CalendarItem> items;
    std::map<std::string, int> skipped;  // reason -> items
    // The skipped to-dos that have a UID, with the reason: a calendar server's copy of a
    // task may stop being a reminder (cancelled) while it is still known here.
    std::vector<std::pair<std::string, std::string>> skippedUids;
    std::vector<std::string> warnings;  // one line each
};

// False with `error` (line and reason) when the file is malformed; then `reading` holds
// nothing. `now` decides which occurrence of a series comes next and which events are past.
bool ReadCalendar(const std::string& text, int32_t now, CalendarReading& reading, CalendarError& error);

// The revision an agreed copy (CalendarItem::copy) carries, and its prints; false when
// it cannot be read.
bool ReadAgreedCopy(const std::string& copy, ComponentPrints& prints, int& sequence, int64_t& lastModified);
