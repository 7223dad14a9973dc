// SPDX-License-Identifier: MIT
#include "render/premultiply.h"

#include <gtest/gtest.h>

namespace {

// Checks premultiplied colour against one integer rule, channel * alpha / 255 with the fraction
// dropped, first on hand-worked pixels, then over the whole range of inputs, then on an array
// changed in place. Argb packs the pixels for all three; it widens to unsigned before shifting,
// since an int of 255 shifted by 24 would overflow.
constexpr std::uint32_t Argb(int a, int r, int g, int b) {
    return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}

TEST(Premultiply, Examples) {
    const struct {
        std::uint32_t in, out;
    } cases[] = {
        {Argb(51, 255, 200, 10), Argb(51, 51, 40, 2)},   // blue 10, green 200, red 255
        {Argb(128, 255, 0, 0), Argb(128, 128, 0, 0)},    // half alpha halves red
        {Argb(255, 12, 34, 56), Argb(255, 12, 34, 56)},  // opaque unchanged
        {Argb(0, 255, 255, 255), Argb(0, 0, 0, 0)},      // transparent becomes black
        {Argb(128, 1, 3, 255), Argb(128, 0, 1, 128)},    // truncated, not rounded
        {Argb(254, 255, 128, 1), Argb(254, 254, 127, 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(PremultiplyArgb(c.in), c.out) << std::hex << c.in;
}

// The product is at most 65025, so int holds it, and the quotient cannot exceed alpha. ASSERT
// stops at the first mismatch instead of reporting up to 65536 of them.
TEST(Premultiply, EveryChannelAndAlphaFollowsTheIntegerRule) {
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c) {
            const auto expected = std::uint8_t(c * a / 255);
            ASSERT_EQ(PremultiplyChannel(std::uint8_t(c), std::uint8_t(a)), expected);
            ASSERT_LE(expected, a);
            ASSERT_EQ(PremultiplyArgb(Argb(a, c, c, c)), Argb(a, expected, expected, expected));
        }
}

TEST(Premultiply, PixelsInPlace) {
    std::uint32_t pixels[] = {Argb(51, 255, 200, 10), Argb(255, 1, 2, 3), Argb(0, 9, 9, 9)};
    PremultiplyArgbPixels(pixels, 3);
    EXPECT_EQ(pixels[0], Argb(51, 51, 40, 2));
    EXPECT_EQ(pixels[1], Argb(255, 1, 2, 3));
    EXPECT_EQ(pixels[2], Argb(0, 0, 0, 0));
}

}  // namespace
