// SPDX-License-Identifier: MIT
// Our changes written onto another program's to-do: the lines we did not change go back
// exactly as that program wrote them.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calendar/ical_export.h"
#include "calendar/ical_splice.h"

namespace {

constexpr int32_t kNow = 1900000000;

// Written the way other programs write: a list in one CATEGORIES, folding at other
// places than libical's, parameters quoted where libical would not, a zone, an alarm of
// their own and a property libical does not know.
const char* const kForeign =
    "BEGIN:VCALENDAR\r\n"
    "PRODID:-//Phone//Tasks 7//EN\r\n"
    "VERSION:2.0\r\n"
    "BEGIN:VTIMEZONE\r\n"
    "TZID:Europe/Berlin\r\n"
    "BEGIN:STANDARD\r\n"
    "DTSTART:19701025T030000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
    "TZOFFSETFROM:+0200\r\n"
    "TZOFFSETTO:+0100\r\n"
    "END:STANDARD\r\n"
    "END:VTIMEZONE\r\n"
    "BEGIN:VTODO\r\n"
    "UID:phone-1\r\n"
    "DTSTAMP:20300101T000000Z\r\n"
    "SUMMARY:Water the plants\r\n"
    "CATEGORIES:home,garden\r\n"
    "DESCRIPTION:the big ones by the window\\, and the fern\r\n"
    "  in the hall\r\n"
    "ORGANIZER;CN=\"Alice\":mailto:alice@example.org\r\n"
    "X-PHONE-COLOR;X-SHADE=light:green\r\n"
    "DTSTART;TZID=Europe/Berlin:20300301T090000\r\n"
    "DUE:20300301T080000Z\r\n"
    "BEGIN:VALARM\r\n"
    "ACTION:AUDIO\r\n"
    "TRIGGER:-PT1H\r\n"
    "END:VALARM\r\n"
    "END:VTODO\r\n"
    "END:VCALENDAR\r\n";

std::string Edited(const std::string& copy, const std::string& text, int32_t due) {
    ExportEntry entry;
    entry.notice.ID = 1;
    entry.notice.noticeContent = text;
    entry.notice.noticeTime = due;
    entry.notice.noticeInterval = 0;
    entry.uid = "phone-1";
    entry.agreedCopy = copy;
    std::vector<std::string> warnings;
    return SpliceUnchangedLines(copy, WriteCalendar({entry}, "", kNow, warnings));
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t pos = 0; pos < text.size();) {
        const size_t end = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

TEST(SpliceUnchangedLines, KeepsEveryLineWeDidNotChangeAsItWasWritten) {
    const std::string out = Edited(kForeign, "Water all plants", 1898150400 /* 2030-02-24 08:00 UTC */);
    for (const char* kept :
         {"CATEGORIES:home,garden\r\n", "DESCRIPTION:the big ones by the window\\, and the fern\r\n  in the hall\r\n",
          "ORGANIZER;CN=\"Alice\":mailto:alice@example.org\r\n", "X-PHONE-COLOR;X-SHADE=light:green\r\n",
          "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-PT1H\r\nEND:VALARM\r\n",
          "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"}) {
        EXPECT_NE(out.find(kept), std::string::npos) << kept << "\n" << out;
    }
    // Ours changed, once each, where the old ones stood.
    const std::vector<std::string> lines = LinesOf(out);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SUMMARY:Water all plants"), 1) << out;
    EXPECT_EQ(out.find("SUMMARY:Water the plants"), std::string::npos) << out;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "DUE:20300224T080000Z"), 1) << out;
    // The start moves with it, still a wall time in its zone.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "DTSTART;TZID=Europe/Berlin:20300224T090000"), 1) << out;
    EXPECT_LT(out.find("SUMMARY:Water all plants"), out.find("CATEGORIES:home,garden")) << out;
    EXPECT_EQ(out.find("CATEGORIES:home\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("X-TAVRO-INTERVAL"), std::string::npos) << out;
}

TEST(SpliceUnchangedLines, TakesTheOriginalsLineEnds) {
    std::string lf = kForeign;
    for (size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
    const std::string out = Edited(lf, "Water all plants", 1898150400);
    EXPECT_EQ(out.find('\r'), std::string::npos) << out;
    EXPECT_NE(out.find("SUMMARY:Water all plants\nCATEGORIES:home,garden\n"), std::string::npos) << out;
}

TEST(SpliceUnchangedLines, WhatCannotBeSplitComesOutAsLibicalWroteIt) {
    const std::string changed = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n";
    for (const char* original : {"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nEND:VCALENDAR\r\n", "", "garbage",
                                 "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\nBEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"}) {
        EXPECT_EQ(SpliceUnchangedLines(original, changed), changed) << original;
    }
}

}  // namespace
