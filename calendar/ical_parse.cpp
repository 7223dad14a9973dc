// SPDX-License-Identifier: MIT
#include "calendar/ical_parse.h"

#include <string>

namespace {
struct ParserFree {
    void operator()(icalparser* p) const { icalparser_free(p); }
};
}  // namespace

std::vector<IcalComponentPtr> ParseScannedLines(const std::vector<ContentLine>& lines) {
    std::vector<IcalComponentPtr> roots;
    std::unique_ptr<icalparser, ParserFree> parser(icalparser_new());
    std::string line;
    for (const ContentLine& content : lines) {
        line = content.text;  // the parser writes into the line it reads
        if (icalcomponent* done = icalparser_add_line(parser.get(), line.data())) roots.emplace_back(done);
    }
    // A component left open by the parser is freed with it.
    return roots;
}

IcalComponentPtr ParseOwnCalendarText(std::string_view text) {
    CalendarOutline outline;
    CalendarError error;
    if (!ScanCalendar(text, outline, error)) return nullptr;
    const CalendarSpan& first = outline.calendars.front();
    std::vector<IcalComponentPtr> roots = ParseScannedLines(ContentLinesOf(text, first.begin, first.end, first.line));
    return roots.size() == 1 ? std::move(roots.front()) : nullptr;
}

IcalComponentPtr ParseComponentLines(const std::vector<ContentLine>& lines) {
    std::vector<IcalComponentPtr> roots = ParseScannedLines(lines);
    return roots.size() == 1 ? std::move(roots.front()) : nullptr;
}
