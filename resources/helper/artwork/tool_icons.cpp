// SPDX-License-Identifier: MIT
#include <QLinearGradient>
#include <QPainter>

#include "artwork.h"

// Paints the tool panel's icons and supplies the bell outline, which the application icon uses
// too. PaintToolIcon draws the tile for the pointer state, then DrawGlyph adds the sign in the
// tool's colour or in white. All coordinates are in a 15 x 15 design box; the canvas scale
// enlarges them, and BellPath maps its own box onto the bounds it is given.
QPainterPath BellPath(const QRectF& bounds) {
    QPainterPath bell;
    bell.moveTo(2.8, 11.0);
    bell.lineTo(12.2, 11.0);
    bell.cubicTo(11.0, 10.0, 10.8, 9.0, 10.8, 7.4);
    bell.cubicTo(10.8, 4.8, 9.4, 3.2, 7.5, 3.2);
    bell.cubicTo(5.6, 3.2, 4.2, 4.8, 4.2, 7.4);
    bell.cubicTo(4.2, 9.0, 4.0, 10.0, 2.8, 11.0);
    bell.closeSubpath();
    bell.addEllipse(QPointF(7.5, 12.3), 1.5, 1.5);
    bell.addEllipse(QPointF(7.5, 2.6), 1.0, 1.0);
    QPainterPath united = bell.simplified();
    QTransform scale;
    // QTransform applies the later call to the points first, so they are scaled and then moved:
    // for bounds at (10, 20) sized 30 x 30, (7.5, 15) lands on (25, 50).
    scale.translate(bounds.x(), bounds.y());
    scale.scale(bounds.width() / 15.0, bounds.height() / 15.0);
    return scale.map(united);
}

namespace {

QColor ToolColour(ToolGlyph glyph) {
    switch (glyph) {
    case ToolGlyph::Close: return QColor(222, 60, 66);
    case ToolGlyph::Reminder: return QColor(232, 150, 20);
    case ToolGlyph::TaskList: return QColor(52, 118, 232);
    case ToolGlyph::Stopwatch: return QColor(18, 160, 142);
    }
    // Reached only by a value outside the enumerators.
    return Qt::gray;
}

void DrawGlyph(QPainter& p, ToolGlyph glyph, const QColor& ink) {
    // Round caps reach half the pen's width past each end: the cross, drawn from 4.6 to 10.4 with
    // 1.9, spans about 3.65 to 11.35.
    const auto pen = [&](double width) { return QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); };
    switch (glyph) {
    case ToolGlyph::Close:
        p.setPen(pen(1.9));
        p.drawLine(QPointF(4.6, 4.6), QPointF(10.4, 10.4));
        p.drawLine(QPointF(10.4, 4.6), QPointF(4.6, 10.4));
        break;
    case ToolGlyph::Reminder:
        // The painter arrives with the tile's pen and brush still set, so each case sets both
        // where its shapes would otherwise pick them up.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(BellPath(QRectF(0, 0, 15, 15)));
        break;
    case ToolGlyph::TaskList:
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // Dots end at 5.35 and the lines' caps begin at 6.05, which keeps a gap between them.
        for (double y : {4.5, 7.5, 10.5}) p.drawEllipse(QPointF(4.3, y), 1.05, 1.05);
        p.setPen(pen(1.5));
        for (double y : {4.5, 7.5, 10.5}) p.drawLine(QPointF(6.8, y), QPointF(11.2, y));
        break;
    case ToolGlyph::Stopwatch:
        p.setPen(pen(1.4));
        // Without this the dial would be filled with the tile's gradient.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(7.5, 8.4), 4.1, 4.1);
        p.drawLine(QPointF(7.5, 8.4), QPointF(7.5, 5.9));
        p.drawLine(QPointF(7.5, 8.4), QPointF(9.2, 9.6));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(6.0, 1.6, 3.0, 1.6), 0.5, 0.5);
        // The stem, from 2.8 to 4.4, overlaps both the crown, which ends at 3.2, and the ring,
        // whose outer edge is at 3.6.
        p.drawRect(QRectF(6.9, 2.8, 1.2, 1.6));
        break;
    }
}

}  // namespace

// A rounded tile with the glyph: light with a coloured glyph while the pointer is
// away, filled with the colour and a white glyph while it is over.
QImage PaintToolIcon(ToolGlyph glyph, bool pointerOver, int scale) {
    const QColor colour = ToolColour(glyph);
    QImage image = TransparentImage(15, 15, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline exactly on the outermost pixels, 0 to 1 and
    // 14 to 15, so the straight edges stay crisp.
    const QRectF tile(0.5, 0.5, 14, 14);
    if (pointerOver) {
        QLinearGradient fill(0, 0, 0, 15);
        fill.setColorAt(0, colour.lighter(118));
        fill.setColorAt(1, colour);
        p.setPen(QPen(colour.darker(125), 1));
        p.setBrush(fill);
    } else {
        QLinearGradient fill(0, 0, 0, 15);
        fill.setColorAt(0, QColor(255, 255, 255));
        fill.setColorAt(1, QColor(238, 243, 249));
        QColor edge = colour;
        // The border is translucent while the pointer is away, so it looks paler than the glyph in
        // the same colour.
        edge.setAlpha(140);
        p.setPen(QPen(edge, 1));
        p.setBrush(fill);
    }
    p.drawRoundedRect(tile, 3, 3);
    DrawGlyph(p, glyph, pointerOver ? QColor(Qt::white) : colour);
    return image;
}
