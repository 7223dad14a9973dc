// SPDX-License-Identifier: MIT
// The forms of --at that people type, against a fixed now in a zone with summer time.
#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "cli/time_options.h"

namespace {

// Checks how ParseAtOption turns typed text into UTC seconds, counting from kNow. SetUp pins the
// zone before each test, so wall times resolve at UTC+2. One table then pairs accepted texts with
// their seconds, and a second list holds texts that must fail with a message.
class BerlinTime : public ::testing::Test {
protected:
    void SetUp() override {
        // Changes the zone for the whole process; tzset makes the C library take it up before a
        // time is converted.
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    // 2025-06-18 (a Wednesday) 14:00 in Berlin, 12:00 UTC.
    static constexpr int32_t kNow = 1750248000;
};

TEST_F(BerlinTime, FormsPeopleType) {
    const struct {
        const char* text;
        // Seconds since 1970. 09:30 in Berlin is 07:30 UTC, so it is 7200 less than the same text
        // with Z: 1750411800 - 7200 = 1750404600.
        int32_t utc;
    } cases[] = {
        {"2025-06-20 09:30", 1750404600},
        {"2025-06-20 09:30:15", 1750404615},
        {"2025-06-20T09:30", 1750404600},
        {"2025-06-20T09:30:00Z", 1750411800},
        {"2025-06-20T09:30:00+08:00", 1750383000},
        {"2025-06-20T09:30-0130", 1750417200},
        {"15:30", 1750253400},  // later today
        {"9:00", 1750316400},   // past today: tomorrow
        {"+10m", kNow + 600},
        {"+2h", kNow + 7200},
        {"+1d", kNow + 86400},
        {"tomorrow 09:00", 1750316400},
        {"Tomorrow 9:00", 1750316400},
        {"明天 09:00", 1750316400},
        {"明天9:00", 1750316400},
        {"后天 8:30", 1750401000},
        {"today 18:00", 1750262400},
        {"今天 18:00", 1750262400},
        {"friday 9:00", 1750402800},
        {"fri 9:00", 1750402800},
        {"周五 9:00", 1750402800},
        {"星期五 9:00", 1750402800},
        {"wednesday 15:00", 1750251600},  // still ahead today
        {"wednesday 13:00", 1750849200},  // past: next week
        {"周日 10:00", 1750579200},
        {"星期天 10:00", 1750579200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t seconds = 0;
        std::string error;
        EXPECT_TRUE(ParseAtOption(c.text, kNow, seconds, error)) << error;
        EXPECT_EQ(seconds, c.utc);
    }
}

TEST_F(BerlinTime, OtherWordsAreRefused) {
    // 2025-02-30 must not roll over into March, and a day word needs a time after it, not before.
    for (const char* text : {"", "tomorrow", "+10", "+10x", "next week", "25:00", "9:60", "2025-02-30 10:00",
                             "2025-06-20T09:30+25:00", "someday 9:00", "9:00 tomorrow"}) {
        SCOPED_TRACE(text);
        int32_t seconds = 0;
        std::string error;
        EXPECT_FALSE(ParseAtOption(text, kNow, seconds, error));
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(error.rfind("bad date", 0), 0u) << error;
    }
}

}  // namespace
