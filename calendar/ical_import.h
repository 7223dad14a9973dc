// SPDX-License-Identifier: MIT
// Reading reminders out of an iCalendar file: the VTODO and VEVENT items of any
// calendar, with their alarms, recurrences and time zones, one item at a time, so that
// a calendar of any size is held only as its text. Nothing here touches a store.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar_error.h"
#include "calendar/component_prints.h"
#include "calendar/ical_lines.h"
#include "calendar/reminder_mapping.h"

class OwnCalendars;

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
    // A fingerprint of the item's text in the file, its moved instances and its calendar's
    // properties and zones: the same bytes give the same print. Empty for an item without
    // a UID of its own.
    std::string filePrint;
};

struct CalendarReading {
    std::vector<CalendarItem> items;
    std::map<std::string, int> skipped;  // reason -> items
    // The skipped to-dos that have a UID, with the reason: a calendar server's copy of a
    // task may stop being a reminder (cancelled) while it is still known here.
    std::vector<std::pair<std::string, std::string>> skippedUids;
    std::vector<std::string> warnings;  // one line each
};

// Where a reading hands its items, one at a time.
class CalendarItemSink {
public:
    virtual ~CalendarItemSink() = default;
    // Asked before an item with a UID is read: true when the sink knows the item as the
    // file has it (by its file print, CalendarItem::filePrint) and wants no reading of it.
    virtual bool Known(const std::string& uid, const std::string& filePrint) = 0;
    // False stops the reading.
    virtual bool Take(CalendarItem&& item) = 0;
};

enum class CalendarRead { Done, Refused, Stopped };

// Reads the items of `text`, which ScanCalendar outlined as `outline`, into `sink`; the
// skipped ones, their reasons and the warnings go to `tally` (whose items stay empty).
// Refused with `error` (line and reason) when an item cannot be read: the caller refuses
// the whole file. `now` decides which occurrence of a series comes next and which events
// are past.
CalendarRead ReadCalendarItems(std::string_view text, const CalendarOutline& outline, int32_t now,
                               CalendarItemSink& sink, CalendarReading& tally, CalendarError& error);

// All of a calendar at once. False with `error` when the file is malformed; then `reading`
// holds nothing.
bool ReadCalendar(const std::string& text, int32_t now, CalendarReading& reading, CalendarError& error);

// The revision an agreed copy (CalendarItem::copy) carries, and its prints; false when
// it cannot be read. `copies` (may be null) reads it with zones read before.
bool ReadAgreedCopy(const std::string& copy, ComponentPrints& prints, int& sequence, int64_t& lastModified,
                    OwnCalendars* copies = nullptr);
