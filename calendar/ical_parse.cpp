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
    ScannedCalendar scanned;
    CalendarError error;
    if (!ScanCalendarLines(text, scanned, error)) return nullptr;
    std::vector<IcalComponentPtr> roots = ParseScannedLines(scanned.lines);
    for (IcalComponentPtr& root : roots) {
        if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) return std::move(root);
    }
    return nullptr;
}
