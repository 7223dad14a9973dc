// SPDX-License-Identifier: MIT
// The tool panel's buttons stacked top to bottom: close, time, bizhi, more. No Qt here.
#pragma once

#include <array>

#include "render/pixel_rect.h"

struct ToolPanelButtons {
    PixelRect close;
    PixelRect time;
    PixelRect bizhi;
    PixelRect more;
};

// Each button a quarter of the height (rounded down); the remainder stays empty.
constexpr ToolPanelButtons LayOutToolPanel(int clientWidth, int clientHeight) {
    const int h = clientHeight / 4;
    return {PixelRect::FromSize(0, 0, clientWidth, h), PixelRect::FromSize(0, h, clientWidth, h),
            PixelRect::FromSize(0, 2 * h, clientWidth, h), PixelRect::FromSize(0, 3 * h, clientWidth, h)};
}
