// SPDX-License-Identifier: MIT
// Where the 300 x 200 cloud goes when the screens change under it.
#include <vector>

#include <gtest/gtest.h>

#include "shell/screen_place.h"

namespace {

// Checks PlaceAmongScreens on made-up screen areas. In these cases a cloud with at least half of
// itself on the areas stays put, one mostly off is pushed in by the least move, and one wholly off
// goes to the start place passed in.
PixelRect At(int x, int y) { return PixelRect::FromSize(x, y, 300, 200); }

TEST(PlaceAmongScreens, MostOfTheCloudStaysInsideSomeScreensAvailableArea) {
    const PixelRect full = PixelRect::FromSize(0, 0, 1920, 1080);
    const PixelRect small = PixelRect::FromSize(0, 0, 1280, 720);
    const PixelRect right = PixelRect::FromSize(1920, 0, 1280, 1024);
    const PixelRect start = At(970, 150);
    // At (1100,600) on 1280 x 720 the cloud shows 180 x 120, or 21'600 of its 60'000 pixels. That
    // is under half, so it moves to 1280 - 300 = 980 and 720 - 200 = 520.
    const struct {
        const char* what;
        PixelRect cloud;
        std::vector<PixelRect> areas;
        PixelRect placed;
    } cases[] = {
        {"inside: kept", At(1610, 150), {full}, At(1610, 150)},
        {"half out over an edge: kept", At(1770, 150), {full}, At(1770, 150)},
        {"shrunk from 1920 x 1080 to 1280 x 720: wholly off, to the start place", At(1610, 150), {small}, At(970, 150)},
        {"mostly off after a shrink: in by the least", At(1100, 600), {small}, At(980, 520)},
        {"across two screens, half on one: kept", At(1770, 150), {full, right}, At(1770, 150)},
        {"the screen it stood on gone, the other far away", At(2500, 150), {small}, At(970, 150)},
        {"a panel now covers most of it: out of the panel",
         At(1610, 150),
         {PixelRect::FromSize(0, 0, 1700, 1080)},
         At(1400, 150)},
        {"no screen at all: the start place", At(1610, 150), {}, At(970, 150)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceAmongScreens(c.cloud, c.areas, start), c.placed) << c.what;
    }
}

}  // namespace
