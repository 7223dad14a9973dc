// SPDX-License-Identifier: MIT
// Keeping a window inside the screen's available area. No Qt here.
#pragma once

#include "render/pixel_rect.h"

// `frame` moved, not resized, the least distance that puts it inside `area`. A frame
// larger than the area keeps its top-left edges inside, where the title bar and the
// first controls are.
PixelRect FitInside(const PixelRect& frame, const PixelRect& area);
