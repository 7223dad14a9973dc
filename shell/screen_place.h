// SPDX-License-Identifier: MIT
// Where the cloud goes when the screens change under it. No Qt here.
#pragma once

#include <vector>

#include "render/pixel_rect.h"

// `cloud` stays while at least half of it lies inside one of the screens' available
// `areas`; otherwise it moves the least into the area it overlaps most, and to
// `startPlace` (on the primary screen) when it overlaps none.
PixelRect PlaceAmongScreens(const PixelRect& cloud, const std::vector<PixelRect>& areas, const PixelRect& startPlace);
