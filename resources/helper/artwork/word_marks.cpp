// SPDX-License-Identifier: MIT
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include "artwork.h"

// The go button: a blue key with a magnifier, as high as the query field (23 px)
// and set at the top of its 30 x 26 cell so both line up.
QImage PaintGoButton(int scale) {
    QImage image = TransparentImage(30, 26, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF key(1.5, 0.5, 27, 22);
    QLinearGradient fill(0, 0, 0, 23);
    fill.setColorAt(0, QColor(92, 152, 250));
    fill.setColorAt(1, QColor(40, 104, 222));
    p.setPen(QPen(QColor(30, 80, 180), 1));
    p.setBrush(fill);
    p.drawRoundedRect(key, 5, 5);
    // A faint highlight along the top edge.
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawLine(QPointF(5.5, 1.5), QPointF(24.5, 1.5));

    p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(13.5, 10.0), 4.6, 4.6);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17.0, 13.5), QPointF(20.2, 16.7));
    return image;
}

// A service's name in its colour on a light pill, 68 x 26: it serves both as the
// button and as the logo above the query field.
QImage PaintWordMark(const QString& text, const QColor& ink, const QColor& tint, int scale) {
    QImage image = TransparentImage(68, 26, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF pill(2.5, 2.5, 63, 21);
    QLinearGradient fill(0, 2, 0, 24);
    fill.setColorAt(0, QColor(255, 255, 255));
    fill.setColorAt(1, tint);
    QColor edge = ink;
    edge.setAlpha(110);
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawRoundedRect(pill, 10.5, 10.5);

    int size = 15;
    QFont font = WordMarkFont(size);
    while (size > 9 && QFontMetricsF(font).horizontalAdvance(text) > pill.width() - 14) font = WordMarkFont(--size);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(pill.adjusted(0, -0.5, 0, -0.5), Qt::AlignCenter, text);
    return image;
}
