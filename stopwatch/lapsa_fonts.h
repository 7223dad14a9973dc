// SPDX-License-Identifier: MIT
// lapsa's fonts: "宋体" (SimSun) where it is installed, else a Chinese serif face, so Han
// text keeps its Chinese forms whatever the locale.
#pragma once

#include <QFont>

namespace lapsa {

// The 9 pt dialog font of both windows.
QFont DialogFont();

// The bold face of the running time, `pixelSize` pixels to the em.
QFont DigitsFont(int pixelSize);

}  // namespace lapsa
