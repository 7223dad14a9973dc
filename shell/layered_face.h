// SPDX-License-Identifier: MIT
// A window whose face is a premultiplied picture with per-pixel transparency.
#pragma once

#include <QImage>
#include <QPoint>

class QWidget;

// Cuts `window` to `picture`: to every visible pixel under a compositing manager, else
// (where the transparent parts would show black) to the mostly opaque ones. Clicks on
// the cut-away pixels reach the window below. False for no window or an empty picture.
bool ApplyLayeredFace(const QImage& picture, QWidget* window);

// A press here belongs to the window below.
bool IsTransparentAt(const QImage& picture, const QPoint& p);
