// Where the floating widget stands and where its search panel lies on it. No Qt here.
#pragma once

#include "render/pixel_rect.h"

constexpr int kWidgetRightMargin = 10;
constexpr int kWidgetTop = 150;
constexpr int kPanelWidth = 205;
constexpr int kPanelHeight = 80;

// The widget's window: the picture's size, 10 pixels from the screen's right edge.
constexpr PixelRect WidgetRect(int screenWidth, int pictureWidth, int pictureHeight) {
    return PixelRect::FromSize(screenWidth - pictureWidth - kWidgetRightMargin, kWidgetTop, pictureWidth,
                               pictureHeight);
}

// The search panel's rectangle in widget coordinates: centred, 2 left and 15 down.
constexpr PixelRect PanelRectInWidget(int widgetWidth, int widgetHeight) {
    const int left = (widgetWidth - kPanelWidth) / 2 - 2;
    const int top = (widgetHeight - kPanelHeight) / 2 + 15;
    return PixelRect::FromSize(left, top, kPanelWidth, kPanelHeight);
}
