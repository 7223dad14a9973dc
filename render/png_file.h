// SPDX-License-Identifier: MIT
// PNG files read with libpng directly. Qt's own reader first looks through every image
// plugin installed, a cost the helper's start pays for each picture it loads.
#pragma once

#include <QImage>
#include <QString>

// The picture in `path` as Format_ARGB32 (straight alpha) when it has transparency,
// Format_RGB32 otherwise, with the colour values as stored (no gamma applied). Null when
// the file cannot be opened, is not a PNG, or is damaged.
QImage ReadPngFile(const QString& path);
