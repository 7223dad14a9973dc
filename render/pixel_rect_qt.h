// SPDX-License-Identifier: MIT
// PixelRect as Qt's rectangle.
#pragma once

#include <QRect>

#include "render/pixel_rect.h"

inline QRect ToQRect(const PixelRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline PixelRect ToPixelRect(const QRect& r) { return PixelRect::FromSize(r.x(), r.y(), r.width(), r.height()); }
