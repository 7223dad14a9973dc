// SPDX-License-Identifier: MIT
// Colour premultiplied by alpha with the integer rule the skin relies on:
// byte * alpha / 255, truncated. No Qt here.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::uint8_t PremultiplyChannel(std::uint8_t colour, std::uint8_t alpha) {
    return static_cast<std::uint8_t>(colour * alpha / 255);
}

// One 0xAARRGGBB pixel; alpha stays.
constexpr std::uint32_t PremultiplyArgb(std::uint32_t argb) {
    const auto alpha = static_cast<std::uint8_t>(argb >> 24);
    std::uint32_t result = argb & 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const auto colour = static_cast<std::uint8_t>(argb >> shift);
        result |= std::uint32_t{PremultiplyChannel(colour, alpha)} << shift;
    }
    return result;
}

inline void PremultiplyArgbPixels(std::uint32_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) pixels[i] = PremultiplyArgb(pixels[i]);
}
