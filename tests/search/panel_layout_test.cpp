// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "search/panel_layout.h"

namespace {

// Pins the search panel's geometry to worked numbers: its controls at the size in use, the logo's
// left edge and the tool panel's place.
TEST(SearchPanelLayout, WidgetSizeGivesTheKnownRectangles) {
    const SearchPanelLayout l = LayOutSearchPanel(205, 80);
    EXPECT_EQ(l.query, PixelRect::FromSize(0, 26, 175, 23));
    EXPECT_EQ(l.go, PixelRect::FromSize(175, 26, 30, 26));
    EXPECT_EQ(l.baidu, PixelRect::FromSize(0, 54, 68, 26));
    EXPECT_EQ(l.portal, PixelRect::FromSize(68, 54, 68, 26));
    EXPECT_EQ(l.taobao, PixelRect::FromSize(136, 54, 68, 26));
}

TEST(SearchPanelLayout, LogoAndToolPanelPlaces) {
    // Half of 205 - 68 is 68, less 15 gives 53. Half of 205 - 300 is -47, less 15 gives -62.
    EXPECT_EQ(LogoLeft(205, 68), 53);
    EXPECT_EQ(LogoLeft(205, 300), -62);  // wider than the panel: may start left of it
    const PixelRect panel{1655, 225, 1860, 305};
    EXPECT_EQ(ToolPanelRect(panel, 15, 60), PixelRect::FromSize(1875, 210, 15, 60));
}

}  // namespace
