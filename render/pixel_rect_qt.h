// SPDX-License-Identifier: MIT
// PixelRect as Qt's rectangle.
#pragma once

#include <QRect>

#include "render/pixel_rect.h"

inline QRect ToQRect(const PixelRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
