// SPDX-License-Identifier: MIT
// The "later" choices: their times around a daylight-saving change, a year's end and the
// end of the 32-bit time fields, and their keys.
#include <cstdlib>
#include <ctime>
#include <limits>

#include <gtest/gtest.h>

#include "data/notice_time.h"
#include "data/snooze_choice.h"
#include "tests/reminders/zone.h"

TEST(SnoozeChoice, TimesFromNow) {
    const ScopedTimeZone zone(kBerlinZone);
    const struct {
        LocalDateTime now;
        SnoozeChoice choice;
        LocalDateTime expected;
    } cases[] = {
        {{2024, 5, 6, 14, 0, 30}, SnoozeChoice::TenMinutes, {2024, 5, 6, 14, 10, 30}},
        {{2024, 5, 6, 23, 30, 0}, SnoozeChoice::OneHour, {2024, 5, 7, 0, 30, 0}},
        // 9:00 of the next day, whatever the time now, even just after midnight.
        {{2024, 5, 6, 0, 5, 0}, SnoozeChoice::TomorrowNine, {2024, 5, 7, 9, 0, 0}},
        {{2024, 12, 31, 23, 59, 59}, SnoozeChoice::TomorrowNine, {2025, 1, 1, 9, 0, 0}},
        // The night the clocks go forward has 23 hours: still 9:00 local time.
        {{2024, 3, 30, 22, 0, 0}, SnoozeChoice::TomorrowNine, {2024, 3, 31, 9, 0, 0}},
    };
    for (const auto& c : cases) {
        const int32_t until = SnoozeUntil(c.choice, ComposeLocalTime(c.now));
        EXPECT_EQ(FormatLocalTime(until), FormatLocalTime(ComposeLocalTime(c.expected))) << InfoOf(c.choice).key;
    }
    // Across the spring change an hour is still 3600 seconds.
    const int32_t beforeChange = ComposeLocalTime({2024, 3, 31, 1, 30, 0});
    EXPECT_EQ(SnoozeUntil(SnoozeChoice::OneHour, beforeChange), beforeChange + 3600);
}

TEST(SnoozeChoice, NeverWrapsPastTheLastSecond) {
    const ScopedTimeZone zone("UTC0");
    const int32_t last = std::numeric_limits<int32_t>::max();
    for (const SnoozeChoiceInfo& c : SnoozeChoices()) {
        EXPECT_EQ(SnoozeUntil(c.choice, last - 10), last) << c.key;
    }
}

TEST(SnoozeChoice, KeysNameEachChoiceOnce) {
    for (const SnoozeChoiceInfo& c : SnoozeChoices()) {
        EXPECT_EQ(SnoozeChoiceFromKey(c.key), c.choice);
        EXPECT_EQ(&InfoOf(c.choice), &c);
    }
    for (const char* unknown : {"", "10", "10M", "tomorrow", " 1h"})
        EXPECT_FALSE(SnoozeChoiceFromKey(unknown)) << unknown;
}
