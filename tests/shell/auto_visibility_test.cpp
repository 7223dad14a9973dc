// SPDX-License-Identifier: MIT
#include <atomic>
#include <vector>

#include <gtest/gtest.h>

#include "shell/auto_visibility.h"
#include "shell/widget_geometry.h"

namespace {

// Feeds AutoVisibility hand-made tick inputs and checks the exact tick on which it hides or shows,
// then checks where the widget and its panel are placed. RunTicks repeats one input, returns the
// action of the last tick and reports a failure if an earlier one acted, so a HideAll expected
// after 100 ticks means the hundredth and no sooner. The counts live in the AutoVisibility object
// and the flag outside it, so successive calls in a test build on each other.
AutoTickAction RunTicks(AutoVisibility& v, StayVisibleFlag& stay, AutoTickInput in, int ticks) {
    AutoTickAction last = AutoTickAction::None;
    for (int i = 0; i < ticks; ++i) {
        last = v.Tick(in, stay);
        if (last != AutoTickAction::None && i + 1 != ticks) ADD_FAILURE() << "acted early, at tick " << i + 1;
    }
    return last;
}

TEST(AutoVisibility, HidesOnTheHundredthIdleTick) {
    AutoVisibility v;
    StayVisibleFlag stay;
    const AutoTickInput shown{true, false, false};
    EXPECT_EQ(RunTicks(v, stay, shown, 99), AutoTickAction::None);
    EXPECT_EQ(v.Tick(shown, stay), AutoTickAction::HideAll);
    EXPECT_EQ(v.IdleTicks(), 0);
}

TEST(AutoVisibility, PointerVisitKeepsItShownUntilTheFlagIsCleared) {
    AutoVisibility v;
    StayVisibleFlag stay;
    RunTicks(v, stay, {true, false, false}, 50);
    v.Tick({true, true, false}, stay);  // one visit
    EXPECT_EQ(stay.load(), 1);
    EXPECT_EQ(RunTicks(v, stay, {true, false, false}, 500), AutoTickAction::None);
    stay = 0;  // a task list or reminder dialog was closed
    // The full 100 ticks are needed again: had the 50 from before the visit survived, the hide
    // would come at tick 50 and RunTicks would report it.
    EXPECT_EQ(RunTicks(v, stay, {true, false, false}, 100), AutoTickAction::HideAll);
}

TEST(AutoVisibility, TypingRestartsTheCountWithoutTheFlag) {
    AutoVisibility v;
    StayVisibleFlag stay;
    RunTicks(v, stay, {true, false, false}, 90);
    v.UpdateIdleTicks(false);
    EXPECT_EQ(stay.load(), 0);
    EXPECT_EQ(RunTicks(v, stay, {true, false, false}, 100), AutoTickAction::HideAll);
}

TEST(AutoVisibility, ShowsOnTheEleventhHeldTickAndAReleaseStartsAgain) {
    AutoVisibility v;
    StayVisibleFlag stay;
    const AutoTickInput held{false, false, true};
    const AutoTickInput released{false, false, false};
    EXPECT_EQ(RunTicks(v, stay, held, 10), AutoTickAction::None);
    v.Tick(released, stay);
    EXPECT_EQ(v.HoldTicks(), 0);
    // Ten more ticks stay quiet only because the release cleared the count; otherwise the first of
    // them would be the eleventh.
    EXPECT_EQ(RunTicks(v, stay, held, 10), AutoTickAction::None);
    EXPECT_EQ(v.Tick(held, stay), AutoTickAction::ShowAll);
    EXPECT_EQ(v.HoldTicks(), 0);
    // Shown again: the hold count is reset on every visible tick.
    v.Tick({true, false, true}, stay);
    EXPECT_EQ(v.HoldTicks(), 0);
}

TEST(WidgetGeometry, PlacesTheWidgetAndItsPanel) {
    constexpr PixelRect kFullHd{0, 0, 1920, 1080};
    struct Case {
        PixelRect screen;
        int w, h;
        PixelRect widget, panelInWidget;
    };
    // The widget ends 10 pixels short of the screen's right edge and starts 150 below its top:
    // 1920 - 10 - 300 gives 1610. The panel is 205 x 80 whatever the picture, so on a small one it
    // reaches outside and its offsets turn negative.
    const std::vector<Case> cases = {
        {kFullHd, 300, 200, {1610, 150, 1910, 350}, {45, 75, 250, 155}},
        {kFullHd, 205, 80, {1705, 150, 1910, 230}, {-2, 15, 203, 95}},
        {kFullHd, 0, 0, {1910, 150, 1910, 150}, {-104, -25, 101, 55}},  // no picture
        // A primary screen right of another, and one below another: its own edges count.
        {{1280, 0, 3200, 1080}, 300, 200, {2890, 150, 3190, 350}, {45, 75, 250, 155}},
        {{0, 1024, 1280, 2048}, 300, 200, {970, 1174, 1270, 1374}, {45, 75, 250, 155}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WidgetRect(c.screen, c.w, c.h), c.widget);
        EXPECT_EQ(PanelRectInWidget(c.w, c.h), c.panelInWidget);
    }
    // The panel on screen for the 300 x 200 cloud.
    const PixelRect widget = WidgetRect(kFullHd, 300, 200);
    EXPECT_EQ(PanelRectInWidget(300, 200).Offset(widget.left, widget.top), (PixelRect{1655, 225, 1860, 305}));
}

}  // namespace
