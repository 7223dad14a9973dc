// SPDX-License-Identifier: MIT
// A first pass over a calendar file that checks what the iCalendar parser forgives or
// cannot bear (encoding, size, line form, nesting) and outlines where each VCALENDAR and
// each of its components stands, so that a calendar of any size is read one component at
// a time from its text, and refusals can name the line.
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

// One unfolded content line and the physical line it starts on. CRLF, LF and a lone CR
// all end lines, and control characters (other than tab) are replaced by U+FFFD.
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

enum class ComponentKind { Todo, Event, Timezone, Other };

// A component of a VCALENDAR: its text runs from its BEGIN line to the end of its END
// line (line break included).
struct ComponentSpan {
    ComponentKind kind = ComponentKind::Other;
    size_t begin = 0;
    size_t end = 0;
    int line = 0;  // of its BEGIN
    // Where its first UID and RECURRENCE-ID lines begin (npos: it has none), and
    // whether it has more than one of either.
    size_t uid = std::string_view::npos;
    size_t recurrenceId = std::string_view::npos;
    bool moreIds = false;
};

struct CalendarSpan {
    size_t begin = 0;
    size_t end = 0;
    int line = 0;
    // Where its last property of its own begins (npos: none).
    size_t lastProperty = std::string_view::npos;
    std::vector<ComponentSpan> children;  // in file order
};

struct CalendarOutline {
    std::vector<CalendarSpan> calendars;
};

// Checks all of `text`, and outlines it; false with `error` (line and reason) when the
// file is malformed. A leading byte-order mark is passed over.
bool ScanCalendar(std::string_view text, CalendarOutline& outline, CalendarError& error);

// The content lines of text[begin, end) of a scanned text, `line` being the number of
// its first physical line.
std::vector<ContentLine> ContentLinesOf(std::string_view text, size_t begin, size_t end, int line);
// The one content line that begins at `at`.
std::string ContentLineAt(std::string_view text, size_t at);
// What the items of `calendar` are read with: its BEGIN, its own properties, its
// VTIMEZONEs and its END.
std::vector<ContentLine> CalendarHeadLines(std::string_view text, const CalendarSpan& calendar);

// Where the properties of the component whose lines `lines` are (BEGIN to END) stand.
ComponentLines LinesOfComponent(const std::vector<ContentLine>& lines);
