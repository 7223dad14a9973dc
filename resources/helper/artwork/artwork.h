// The helper's artwork, painted with QPainter. Every picture is our own drawing.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

// Shared drawing helpers (drawing.cpp).
QImage TransparentImage(int width, int height);
// Softens the alpha of `image` (premultiplied) by `radius` pixels, three box passes.
void BlurImage(QImage& image, int radius);
// A bold font of the given pixel size, Chinese forms for Han text.
QFont WordMarkFont(int pixelSize);

// The cloud silhouette in a 300 x 200 design box, scaled into `bounds`.
QPainterPath CloudPath(const QRectF& bounds);

// The widget's cloud (big-cloud.png), 300 x 200.
QImage PaintCloud();

// Search panel: go button (30 x 26) and the service word marks (68 x 26).
QImage PaintGoButton();
QImage PaintWordMark(const QString& text, const QColor& ink, const QColor& tint);

// Tool panel pictograms, 15 x 15, pointer away or over.
enum class ToolGlyph { Close, Reminder, TaskList, Stopwatch };
QImage PaintToolIcon(ToolGlyph glyph, bool pointerOver);

// The application icon, square, `size` pixels.
QImage PaintAppIcon(int size);

// The pictures composed as the helper shows them, for judging the artwork.
QImage PaintPreview(const QString& skinDir);

// A bell in a 15 x 15 design box, scaled into `bounds`.
QPainterPath BellPath(const QRectF& bounds);
