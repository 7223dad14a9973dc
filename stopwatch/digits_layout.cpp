// SPDX-License-Identifier: MIT
#include "stopwatch/digits_layout.h"

#include <algorithm>

namespace lapsa {

// Integer arithmetic that fits the digits to the window: a 10-pixel top frame leaves them at
// client y 15, a 30-pixel one at 0.
Offset DigitsClientOrigin(int frameLeft, int frameTop) {
    return {std::max(0, kDigitsWindowOffset.x - frameLeft), std::max(0, kDigitsWindowOffset.y - frameTop)};
}

int FittedPixelSize(int nominal, int widthAtNominal, int available) {
    if (widthAtNominal <= available) return nominal;
    // Multiplied in 64 bits to avoid overflow and rounded down to stay within the width: 90 * 465
    // / 500 gives 83.
    const long long scaled = static_cast<long long>(nominal) * std::max(0, available) / widthAtNominal;
    return std::max(1, static_cast<int>(scaled));
}

}  // namespace lapsa
