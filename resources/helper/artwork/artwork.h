// SPDX-License-Identifier: MIT
// The helper's artwork, painted with QPainter. Every picture is our own drawing.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

// Shared drawing helpers (drawing.cpp).
// `width` x `height` in design pixels, `scale` device pixels to each: painting in design
// coordinates fills the larger picture.
QImage TransparentImage(int width, int height, int scale = 1);
// Softens the alpha of `image` (premultiplied) by `radius` pixels, three box passes.
void BlurImage(QImage& image, int radius);
// A bold font of the given pixel size, Chinese forms for Han text.
QFont WordMarkFont(int pixelSize);

// The cloud silhouette in a 300 x 200 design box, scaled into `bounds`.
QPainterPath CloudPath(const QRectF& bounds);

// The widget's cloud (big-cloud.png), 300 x 200.
QImage PaintCloud(int scale = 1);

// Search panel: go button (30 x 26) and the service word marks (68 x 26).
QImage PaintGoButton(int scale = 1);
QImage PaintWordMark(const QString& text, const QColor& ink, const QColor& tint, int scale = 1);

// Tool panel pictograms, 15 x 15, pointer away or over.
enum class ToolGlyph { Close, Reminder, TaskList, Stopwatch };
QImage PaintToolIcon(ToolGlyph glyph, bool pointerOver, int scale = 1);

// The application icon, square, `size` pixels.
QImage PaintAppIcon(int size);

// The pictures composed as the helper shows them, for judging the artwork.
QImage PaintPreview(const QString& skinDir);

// A bell in a 15 x 15 design box, scaled into `bounds`.
QPainterPath BellPath(const QRectF& bounds);
