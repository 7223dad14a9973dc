// SPDX-License-Identifier: MIT
// Which of the user's calendars holds the reminders.
#pragma once

#include <string>
#include <vector>

struct CalendarInfo {
    std::string url;
    std::string name;        // display name, else the last path segment
    bool holdsTodos = true;  // no component set given counts as holding everything
};

inline constexpr const char* kDefaultCalendarName = "Tavro";

struct CalendarChoice {
    enum Kind { Use, Create, Ambiguous } kind = Use;
    size_t index = 0;   // Use: which calendar
    std::string name;   // Create: its name
    std::string error;  // Ambiguous: one line naming the candidates
};

// The one named `wanted` (created when absent); with no name, the only calendar holding
// to-dos, else the one named "Tavro", created when there is none.
CalendarChoice ChooseCalendar(const std::vector<CalendarInfo>& calendars, const std::string& wanted);
