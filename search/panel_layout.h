// SPDX-License-Identifier: MIT
// Where the search panel puts its controls, its logo and the tool panel. No Qt here.
#pragma once

#include "render/pixel_rect.h"

struct SearchPanelLayout {
    PixelRect query;
    PixelRect go;
    PixelRect baidu;
    PixelRect portal;
    PixelRect taobao;
};

// Thirds of the client size: the top third is left for the logo.
constexpr SearchPanelLayout LayOutSearchPanel(int clientWidth, int clientHeight) {
    const int h = clientHeight / 3;
    const int w = clientWidth / 3;
    return {
        PixelRect::FromSize(0, h, clientWidth - 30, h - 3),
        PixelRect::FromSize(clientWidth - 30, h, 30, h),
        PixelRect::FromSize(0, 2 * h + 2, w, h),
        PixelRect::FromSize(w, 2 * h + 2, w, h),
        PixelRect::FromSize(2 * w, 2 * h + 2, w, h),
    };
}

// The service logo's left edge: centred 15 pixels left of the centre line (may be negative).
constexpr int LogoLeft(int clientWidth, int pictureWidth) { return (clientWidth - pictureWidth - 30) / 2; }

// The tool panel's top-left: 15 pixels right of and 15 above the panel's top-right corner.
constexpr int kToolPanelGap = 15;
constexpr PixelRect ToolPanelRect(const PixelRect& panelWindow, int toolWidth, int toolHeight) {
    return PixelRect::FromSize(panelWindow.right + kToolPanelGap, panelWindow.top - kToolPanelGap, toolWidth,
                               toolHeight);
}
