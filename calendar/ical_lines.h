// SPDX-License-Identifier: MIT
// A first pass over a calendar file that checks what the iCalendar parser forgives or
// cannot bear (encoding, size, line form, nesting), unfolds its lines and remembers
// on which line each component and property starts, so that refusals can name the line.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar_error.h"

// No real calendar comes near these; past them a file is refused before the parser,
// whose line reader slows with the square of a line's length and whose clean-up
// recurses once per level of nesting.
inline constexpr size_t kCalendarSizeLimit = size_t{64} << 20;
inline constexpr size_t kCalendarLineLimit = size_t{4} << 20;
inline constexpr size_t kCalendarDepthLimit = 64;

// One unfolded content line and the physical line it starts on.
struct ContentLine {
    int line;
    std::string text;
};

struct ComponentLines {
    int beginLine = 0;
    // Upper-case property name -> line of its first occurrence; those of the
    // component's alarm as "VALARM/NAME".
    std::map<std::string, int> properties;

    // The line of `name`, else of the component's BEGIN.
    int LineOf(const std::string& name) const;
};

struct ScannedCalendar {
    // With a leading byte-order mark dropped, CRLF, LF and lone CR all ending lines,
    // and control characters (other than tab) in values replaced by U+FFFD.
    std::vector<ContentLine> lines;
    // Each VTODO and VEVENT of every VCALENDAR, in file order.
    std::vector<ComponentLines> components;
};

bool ScanCalendarLines(std::string_view text, ScannedCalendar& scanned, CalendarError& error);
