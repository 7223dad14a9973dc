// SPDX-License-Identifier: MIT
// Loading and drawing of skin pictures.
//
// A skin picture is a QImage. One with an alpha channel is always drawn as if its
// colour were premultiplied by alpha, whatever its format says: Format_ARGB32_
// Premultiplied holds proper premultiplied colour (as LoadSkinImage makes it);
// other formats with alpha (a file kept as decoded) are read as premultiplied, and
// colour above alpha then brightens the result, capped at 255. A picture without
// alpha is copied.
#pragma once

#include <QImage>
#include <string>

class QPainter;
class QPoint;
class QRect;

// Decodes `path` (full path) into `image` and premultiplies its colour by the
// integer rule (byte * alpha / 255, truncated); a picture without alpha becomes
// opaque 32-bit first. Whatever `image` held is released first.
// 0 when loaded; -1 when the file is missing or does not decode (`image` empty).
int LoadSkinImage(QImage& image, const std::u16string& path);

// The file as decoded, colour not premultiplied: 32-bit with straight alpha when the
// file has alpha, else 32-bit opaque. Empty when the path is empty or undecodable.
QImage DecodeSkinPicture(const std::u16string& path);

// `decoded` as 32-bit premultiplied by the integer rule. Empty when `decoded` is.
QImage PremultipliedSkinPicture(const QImage& decoded);

// An unshared copy that draws exactly like `picture`. Empty when `picture` is empty
// or memory runs out.
QImage CopySkinPicture(const QImage& picture);

// The whole picture at `at`, 1:1.
void DrawSkinImage(QPainter& painter, const QImage& picture, const QPoint& at);
// The `source` rectangle of the picture scaled into `target`.
void DrawSkinImage(QPainter& painter, const QImage& picture, const QRect& target, const QRect& source);
