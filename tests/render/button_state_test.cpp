// SPDX-License-Identifier: MIT
#include "render/button_state.h"

#include <gtest/gtest.h>

// Checks that the four hover and checked pairs map to 0 through 3, all below kButtonStateCount.
TEST(ButtonState, IndexIsTwiceHoverPlusChecked) {
    EXPECT_EQ(StateIndex(false, false), 0);
    EXPECT_EQ(StateIndex(false, true), 1);
    EXPECT_EQ(StateIndex(true, false), 2);
    EXPECT_EQ(StateIndex(true, true), 3);
    static_assert(StateIndex(true, true) < kButtonStateCount);
}
