// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>

#include "stopwatch/time_text.h"

namespace {

struct TextCase {
    uint32_t ms;
    const char* display;
    const char* lap;
};

const TextCase kTextCases[] = {
    {0, "00:00:00 000", "00:00:00 "},
    {999, "00:00:00 999", "00:00:00 "},     // a reset within the first second
    {59'999, "00:00:59 999", "00:00:59 "},  // laps are cut, not rounded
    {60'000, "00:01:00 000", "00:01:00 "},
    {3'599'999, "00:59:59 999", "00:59:59 "},
    {86'400'000, "24:00:00 000", "24:00:00 "},     // hours do not wrap at a day
    {360'000'000, "100:00:00 000", "100:00:00 "},  // two digits are a minimum width
    {UINT32_MAX, "1193:02:47 295", "1193:02:47 "},
};

TEST(LapsaTimeText, DisplayAndLapOfOneSpan) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(lapsa::DisplayText(c.ms), c.display);
        EXPECT_EQ(lapsa::LapText(c.ms), c.lap);
    }
}

}  // namespace
