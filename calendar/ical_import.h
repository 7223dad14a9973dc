// SPDX-License-Identifier: MIT
// Reading reminders out of an iCalendar file: the VTODO and VEVENT components of any
// calendar, with their time zones. Nothing here touches a store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calendar/calendar_error.h"
#include "data/notice.h"

struct CalendarItem {
    // The component's UID; for one without a UID a key made from its text and due time,
    // so that importing the same file again still finds it.
    std::string uid;
    bool hasCreated = false;  // notice.noticeAddTime came from CREATED
    sNotice notice;           // ID -1
};

struct CalendarReading {
    std::vector<CalendarItem> items;
    int skipped = 0;  // components without a summary: there is no reminder text to keep
};

// False with `error` (line and reason) when the file is malformed; then `reading` holds nothing.
// `now` stands in for a missing creation or due time.
bool ReadCalendar(const std::string& text, int32_t now, CalendarReading& reading, CalendarError& error);
