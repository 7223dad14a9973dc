// SPDX-License-Identifier: MIT
#include "desktop/window_fit.h"

#include <algorithm>

namespace {
// Treats each axis on its own, then joins the two offsets into one move of the frame.
int Shift(int low, int high, int areaLow, int areaHigh) {
    // The larger value limits the move: 50..130 in 0..100 gives max(-30, -50) = -30, while 50..200
    // gives max(-100, -50) = -50, which puts the low edge on 0.
    if (high > areaHigh) return std::max(areaHigh - high, areaLow - low);
    return std::max(0, areaLow - low);
}
}  // namespace

PixelRect FitInside(const PixelRect& frame, const PixelRect& area) {
    return frame.Offset(Shift(frame.left, frame.right, area.left, area.right),
                        Shift(frame.top, frame.bottom, area.top, area.bottom));
}
