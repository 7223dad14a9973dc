// SPDX-License-Identifier: MIT
// The fuzz input run over mutations of the sample calendars, from a fixed seed: the
// same inputs in every run, so a failure here repeats. The libFuzzer build of the same
// target (calendar_fuzz) explores further where clang is at hand.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/file_text.h"

// Feeds 3000 damaged calendars to the fuzz target declared here, which is defined in a source file
// of its own. Each round copies a sample, applies one to four random edits and passes the bytes
// on. The target aborts when one of its rules is broken, so such a failure ends the whole test
// program instead of showing as a failed expectation.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Whole structure lines, folds, bare line ends, extreme dates and numbers, and cut-off UTF-8:
// sequences that single random bytes would seldom form.
const char* const kPieces[] = {"BEGIN:VCALENDAR\r\n",
                               "END:VCALENDAR\r\n",
                               "BEGIN:VTODO\r\n",
                               "END:VTODO\r\n",
                               "BEGIN:VALARM\r\n",
                               "END:VALARM\r\n",
                               "\r\n ",
                               "\r",
                               "\n",
                               ":",
                               ";",
                               "\\",
                               "\"",
                               ";TZID=",
                               "RRULE:FREQ=SECONDLY;COUNT=99999\r\n",
                               "RRULE:FREQ=YEARLY;BYSETPOS=-1\r\n",
                               "RECURRENCE-ID:20250101T000000Z\r\n",
                               "TRIGGER;VALUE=DATE-TIME:99991231T235959Z\r\n",
                               "DUE:20380119T031408Z\r\n",
                               "X-TAVRO-INTERVAL:-2147483648\r\n",
                               "\xef\xbb\xbf",
                               "\x1b",
                               "\xc2\x9b",
                               "\xf0\x9f",
                               "UID:x\r\n",
                               "EXDATE:19700101\r\n"};

std::string Mutate(std::string text, std::mt19937& random) {
    const int steps = 1 + static_cast<int>(random() % 4);
    for (int step = 0; step < steps; ++step) {
        // The position may equal the length: for 10 bytes it runs from 0 to 10. At the end inserts
        // append, erase removes nothing and the byte change is skipped.
        const size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        switch (random() % 5) {
        case 0:
            if (!text.empty() && at < text.size()) text[at] = static_cast<char>(random());
            break;
        case 1: text.insert(at, kPieces[random() % std::size(kPieces)]); break;
        case 2: text.erase(at, random() % 64); break;
        // substr makes a copy first, so the text can be inserted into itself. At most 255 bytes
        // are added.
        case 3: text.insert(at, text.substr(random() % (text.size() + 1), random() % 256)); break;
        default: text.insert(at, 1, static_cast<char>(random() % 32)); break;
        }
    }
    return text;
}

TEST(CalendarFuzzLoop, MutatedCalendarsNeitherCrashNorHangNorWriteHalfway) {
    std::vector<std::string> samples;
    for (const char* name : {"other_tool.ics", "two_calendars.ics", "outlook.ics", "web_calendar.ics",
                             "apple_tasks.ics", "thunderbird_tasks.ics", "old_mac.ics"}) {
        samples.push_back(ReadFile(std::string(TAVRO_CALENDAR_FIXTURES) + "/" + name));
        ASSERT_FALSE(samples.back().empty()) << name;
    }
    // The standard fixes this generator's sequence for a given seed. Plain remainders keep it that
    // way, while the library's distributions may differ between implementations.
    std::mt19937 random(20261216);
    for (int round = 0; round < 3000; ++round) {
        const std::string input = Mutate(samples[random() % samples.size()], random);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
}

}  // namespace
