// SPDX-License-Identifier: MIT
// Which of the user's calendars holds the reminders.
#pragma once

#include <string>
#include <vector>

struct CalendarInfo {
    std::string url;
    std::string name;        // display name, else the last path segment
    bool holdsTodos = true;  // no component set given counts as holding everything
    bool holdsEvents = true;
};

inline constexpr const char* kDefaultCalendarName = "Tavro";

struct CalendarChoice {
    enum Kind {
        Use,
        Create,
        SeveralHoldTodos,  // no name given, and several calendars might hold the reminders
        SeveralNamed,      // the name given (or Tavro) is borne by several calendars
    } kind = Use;
    size_t index = 0;                // Use: which calendar
    std::string name;                // Create: its name; SeveralNamed: the name
    std::vector<size_t> candidates;  // Several*: which calendars
};

// The one named `wanted` (created when absent); with no name, the only calendar holding
// to-dos, else the one named "Tavro", created when there is none. A name borne by several
// calendars chooses none of them.
CalendarChoice ChooseCalendar(const std::vector<CalendarInfo>& calendars, const std::string& wanted);
