// SPDX-License-Identifier: MIT
#include "stopwatch/glyph_cells.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <cmath>
#include <cstring>

namespace lapsa {
namespace {

// The ink of a premultiplied image: every pixel that is not fully transparent.
QRect InkBounds(const QImage& image) {
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] == 0) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QPoint ToDevice(QPoint logical, qreal ratio) { return {qRound(logical.x() * ratio), qRound(logical.y() * ratio)}; }

}  // namespace

GlyphCells::GlyphCells(const QFont& font, qreal devicePixelRatio) : m_font(font), m_ratio(devicePixelRatio) {
    for (size_t i = 0; i < m_cells.size(); ++i) m_cells[i] = Rasterise(QLatin1Char(kCharacters[i]));
    m_exact = m_ratio >= 1 && m_ratio == std::round(m_ratio) && BlitsAsDrawn();
}

const GlyphCells::Cell* GlyphCells::Find(QChar c) const {
    const char* at = c.unicode() < 0x80 ? std::strchr(kCharacters, c.toLatin1()) : nullptr;
    return at != nullptr && *at != '\0' ? &m_cells[static_cast<size_t>(at - kCharacters)] : nullptr;
}

// Drawn with its pen well inside a transparent canvas, then cut to its ink.
GlyphCells::Cell GlyphCells::Rasterise(QChar c) const {
    const int margin = std::max(1, m_font.pixelSize());
    const int advance = QFontMetrics(m_font).horizontalAdvance(c);
    const QPoint pen(margin, 2 * margin);
    QImage canvas(ToDevice(QPoint(advance + 2 * margin, 3 * margin), m_ratio).x(),
                  ToDevice(QPoint(0, 3 * margin), m_ratio).y(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(m_ratio);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setFont(m_font);
        painter.setPen(QColor(kDigitsColour));
        painter.drawText(pen, QString(c));
    }
    const QRect ink = InkBounds(canvas);
    if (ink.isEmpty()) return {};
    Cell cell{canvas.copy(ink), ink.topLeft() - ToDevice(pen, m_ratio)};
    cell.image.setDevicePixelRatio(1);
    return cell;
}

// The characters side by side on white as text, and blitted: the same pixels, or the
// cells are not used.
bool GlyphCells::BlitsAsDrawn() const {
    const QFontMetrics metrics(m_font);
    const int margin = std::max(1, m_font.pixelSize());
    const QString all = QString::fromLatin1(kCharacters);
    QImage drawn(ToDevice(QPoint(metrics.horizontalAdvance(all) + 2 * margin, 3 * margin), m_ratio).x(),
                 ToDevice(QPoint(0, 3 * margin), m_ratio).y(), QImage::Format_RGB32);
    drawn.setDevicePixelRatio(m_ratio);
    drawn.fill(Qt::white);
    QImage blitted = drawn.copy();
    blitted.setDevicePixelRatio(m_ratio);
    {
        QPainter text(&drawn);
        QPainter cells(&blitted);
        text.setFont(m_font);
        text.setPen(QColor(kDigitsColour));
        DevicePixels device(cells);
        QPoint pen(margin, 2 * margin);
        for (QChar c : all) {
            text.drawText(pen, QString(c));
            Draw(cells, c, ToDevice(pen, m_ratio));
            pen.rx() += metrics.horizontalAdvance(c);
        }
    }
    return drawn == blitted;
}

QRect GlyphCells::InkRect(QChar c, QPoint pen) const {
    const Cell* cell = Find(c);
    return cell && !cell->image.isNull() ? QRect(pen + cell->offset, cell->image.size()) : QRect();
}

void GlyphCells::Draw(QPainter& painter, QChar c, QPoint pen) const {
    const Cell* cell = Find(c);
    if (cell && !cell->image.isNull()) painter.drawImage(pen + cell->offset, cell->image);
}

DevicePixels::DevicePixels(QPainter& painter) : m_painter(painter) {
    const qreal ratio = painter.device()->devicePixelRatio();
    painter.save();
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
}

DevicePixels::~DevicePixels() { m_painter.restore(); }

}  // namespace lapsa
