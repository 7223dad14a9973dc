// SPDX-License-Identifier: MIT
#include "shell/screen_place.h"

#include <algorithm>

#include "desktop/window_fit.h"

namespace {
long long OverlapArea(const PixelRect& a, const PixelRect& b) {
    const long long width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // Both sides are tested because two negative ones would multiply to a positive area: -10 by
    // -20 would give 200.
    return width > 0 && height > 0 ? width * height : 0;
}
}  // namespace

PixelRect PlaceAmongScreens(const PixelRect& cloud, const std::vector<PixelRect>& areas, const PixelRect& startPlace) {
    const PixelRect* most = nullptr;
    long long mostOverlap = 0;
    for (const PixelRect& area : areas) {
        const long long overlap = OverlapArea(cloud, area);
        // Strictly greater: on a tie the earlier area stays, and one without overlap is never
        // chosen.
        if (overlap > mostOverlap) most = &area, mostOverlap = overlap;
    }
    if (most == nullptr) return startPlace;
    const long long whole = static_cast<long long>(cloud.Width()) * cloud.Height();
    // For a 300 by 200 cloud (60000), an overlap of 30000 stays and 29999 moves.
    if (2 * mostOverlap >= whole) return cloud;
    return FitInside(cloud, *most);
}
