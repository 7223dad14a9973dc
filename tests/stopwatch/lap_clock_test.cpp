// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>

#include "stopwatch/lap_clock.h"

namespace {

struct SpanCase {
    const char* what;
    uint32_t start;
    uint32_t now;
    uint32_t expected;
};

// Each expected value is now minus start modulo 2^32: 0xFFFF'FC18 lies 1000 ticks before zero, so
// reaching 499 makes 1499.
const SpanCase kSpanCases[] = {
    {"plain", 1000, 1999, 999},
    {"across the wrap", 0xFFFF'FC18u, 499, 1499},
    {"onto zero", 0xFFFF'FFFFu, 0, 1},
    {"a lap of 2^32 + 7 ms shows only the remainder", 5, 12, 7},
};

TEST(LapsaLapClock, ElapsedAndRestartAcrossTheTickWrap) {
    for (const SpanCase& c : kSpanCases) {
        SCOPED_TRACE(c.what);
        uint32_t tick = c.start;
        // The lambda holds tick by reference, so the clock must take its start here, before tick
        // moves on.
        lapsa::CLapClock clock([&tick] { return tick; });
        tick = c.now;
        EXPECT_EQ(clock.Elapsed(), c.expected);
        EXPECT_EQ(clock.Restart(), c.expected);
        EXPECT_EQ(clock.Elapsed(), 0u);
    }
}

TEST(LapsaLapClock, EachLapRunsFromThePreviousRestart) {
    uint32_t tick = 100;
    lapsa::CLapClock clock([&tick] { return tick; });
    tick = 350;
    EXPECT_EQ(clock.Restart(), 250u);
    tick = 1000;
    EXPECT_EQ(clock.Elapsed(), 650u);
    tick = 1200;
    // 1200 - 350 = 850: reading Elapsed at 1000 must not move the start of the lap.
    EXPECT_EQ(clock.Restart(), 850u);
}

}  // namespace
