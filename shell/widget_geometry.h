// SPDX-License-Identifier: MIT
// Where the floating widget stands and where its search panel lies on it. No Qt here.
#pragma once

#include "render/pixel_rect.h"

constexpr int kWidgetRightMargin = 10;
constexpr int kWidgetTop = 150;
constexpr int kPanelWidth = 205;
constexpr int kPanelHeight = 80;

// The widget's window: the picture's size, 10 pixels from the right edge of `screen`
// (the primary screen's rectangle on the desktop) and 150 below its top.
constexpr PixelRect WidgetRect(const PixelRect& screen, int pictureWidth, int pictureHeight) {
    return PixelRect::FromSize(screen.right - pictureWidth - kWidgetRightMargin, screen.top + kWidgetTop, pictureWidth,
                               pictureHeight);
}

// The search panel's rectangle in widget coordinates: centred, 2 left and 15 down.
constexpr PixelRect PanelRectInWidget(int widgetWidth, int widgetHeight) {
    const int left = (widgetWidth - kPanelWidth) / 2 - 2;
    const int top = (widgetHeight - kPanelHeight) / 2 + 15;
    return PixelRect::FromSize(left, top, kPanelWidth, kPanelHeight);
}
