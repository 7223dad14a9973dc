// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "stopwatch/dialog_units.h"
#include "stopwatch/digits_layout.h"

namespace {

TEST(LapsaDigitsLayout, DigitsStandFromTheOuterCornerAsFarAsTheClientAllows) {
    struct Case {
        int frameLeft, frameTop;
        lapsa::Offset expected;
    };
    const Case cases[] = {
        {0, 0, {0, 25}},  // no frame: client and outer corner coincide
        {4, 23, {0, 2}},  // a thin caption: still 25 pixels below the outer top edge
        {1, 25, {0, 0}},
        {8, 37, {0, 0}},  // a caption taller than 25 pixels: the client's top edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameLeft << "," << c.frameTop);
        EXPECT_EQ(lapsa::DigitsClientOrigin(c.frameLeft, c.frameTop), c.expected);
    }
}

TEST(LapsaDigitsLayout, FontShrinksOnlyWhenTheTextWouldNotFit) {
    EXPECT_EQ(lapsa::FittedPixelSize(90, 540, 555), 90);
    EXPECT_EQ(lapsa::FittedPixelSize(90, 555, 555), 90);
    EXPECT_EQ(lapsa::FittedPixelSize(90, 563, 553), 88);
    EXPECT_EQ(lapsa::FittedPixelSize(90, 605, 555), 82);
    EXPECT_EQ(lapsa::FittedPixelSize(90, 605, 0), 1);
    EXPECT_EQ(lapsa::FittedPixelSize(90, 605, -20), 1);
}

TEST(LapsaDialogUnits, TemplateUnitsBecomePixelsOfTheDialogFont) {
    // A 12-pixel font whose Latin letters average 6 pixels: quarter and eighth units.
    const lapsa::DialogBaseUnits base = lapsa::BaseUnitsOf(52 * 6, 12);
    EXPECT_EQ(base, (lapsa::DialogBaseUnits{6, 12}));
    EXPECT_EQ(lapsa::DluToPixelsX(235, base), 353);  // 352.5 rounds up
    EXPECT_EQ(lapsa::DluToPixelsY(55, base), 83);
    EXPECT_EQ(lapsa::DluToPixelsX(40, base), 60);
    EXPECT_EQ(lapsa::BaseUnitsOf(391, 17), (lapsa::DialogBaseUnits{8, 17}));
}

}  // namespace
