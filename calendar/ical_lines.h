// SPDX-License-Identifier: MIT
// A first pass over a calendar file that checks what the iCalendar parser forgives
// (encoding, line form, nesting) and remembers on which line each component and
// property starts, so that refusals can name the line.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar_error.h"

struct ComponentLines {
    int beginLine = 0;
    // Upper-case property name -> line of its first occurrence; those of the
    // component's alarm as "VALARM/NAME".
    std::map<std::string, int> properties;

    // The line of `name`, else of the component's BEGIN.
    int LineOf(const std::string& name) const;
};

// Fills `components` with each VTODO and VEVENT of every VCALENDAR, in file order.
bool ScanCalendarLines(std::string_view text, std::vector<ComponentLines>& components, CalendarError& error);
