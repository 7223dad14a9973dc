// SPDX-License-Identifier: MIT
#include "stopwatch/digits_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "stopwatch/digits_layout.h"
#include "stopwatch/lapsa_fonts.h"

namespace lapsa {
namespace {

QString ShapeOf(const QString& text) {
    QString shape = text;
    for (QChar& c : shape)
        if (c.isDigit()) c = QLatin1Char('0');
    return shape;
}

}  // namespace

CDigitsPainter::Layout CDigitsPainter::Measure(const QString& shape, int availableWidth, int pixelSize) {
    Layout layout;
    layout.shape = shape;
    layout.availableWidth = availableWidth;
    layout.font = DigitsFont(pixelSize);
    const QFontMetrics metrics(layout.font);

    int digitCell = 0;
    for (char d = '0'; d <= '9'; ++d) digitCell = std::max(digitCell, metrics.horizontalAdvance(QLatin1Char(d)));

    int x = 0;
    for (QChar c : shape) {
        const int advance = metrics.horizontalAdvance(c);
        const int cell = c.isDigit() ? digitCell : advance;
        layout.cellLefts.push_back(x);
        layout.glyphLefts.push_back(x + (cell - advance) / 2);
        x += cell;
    }
    layout.cellLefts.push_back(x);

    // The cell is the em box, split between ascent and descent as the font splits its line.
    layout.cellHeight = pixelSize;
    const int line = std::max(1, metrics.ascent() + metrics.descent());
    layout.baseline = (pixelSize * metrics.ascent() + line / 2) / line;
    return layout;
}

const CDigitsPainter::Layout& CDigitsPainter::LayoutFor(const QString& text, int availableWidth) {
    const QString shape = ShapeOf(text);
    if (m_bMeasured && m_layout.shape == shape && m_layout.availableWidth == availableWidth) return m_layout;

    Layout layout = Measure(shape, availableWidth, kDigitsPixelSize);
    int size = FittedPixelSize(kDigitsPixelSize, layout.cellLefts.back(), availableWidth);
    if (size != kDigitsPixelSize) layout = Measure(shape, availableWidth, size);
    // Widths do not shrink quite in proportion (hinting), so step down until it fits.
    while (layout.cellLefts.back() > availableWidth && size > 1) layout = Measure(shape, availableWidth, --size);
    m_layout = std::move(layout);
    m_bMeasured = true;
    return m_layout;
}

const GlyphCells& CDigitsPainter::CellsFor(const Layout& layout, qreal devicePixelRatio) {
    if (!m_cells || m_cells->font() != layout.font || m_cells->devicePixelRatio() != devicePixelRatio) {
        m_cells.emplace(layout.font, devicePixelRatio);
    }
    return *m_cells;
}

QPoint CDigitsPainter::Pen(const Layout& layout, QPoint origin, qsizetype index, qreal devicePixelRatio) {
    const QPoint pen = origin + QPoint(layout.glyphLefts[static_cast<size_t>(index)], layout.baseline);
    return {qRound(pen.x() * devicePixelRatio), qRound(pen.y() * devicePixelRatio)};
}

QRect CDigitsPainter::CellsRect(QPoint origin, const QString& text, int availableWidth) {
    const Layout& layout = LayoutFor(text, availableWidth);
    return {origin, QSize(layout.cellLefts.back(), layout.cellHeight)};
}

std::optional<QRegion> CDigitsPainter::ChangedRegion(QPoint origin, const QString& before, const QString& after,
                                                     int availableWidth, qreal devicePixelRatio) {
    if (before.size() != after.size() || ShapeOf(before) != ShapeOf(after)) return std::nullopt;
    const Layout& layout = LayoutFor(after, availableWidth);
    const GlyphCells& cells = CellsFor(layout, devicePixelRatio);
    if (!cells.exact()) return std::nullopt;
    QRegion changed;
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (before[i] == after[i]) continue;
        const QPoint pen = Pen(layout, origin, i, devicePixelRatio);
        const QRect ink = cells.InkRect(before[i], pen) | cells.InkRect(after[i], pen);
        const QRectF logical(ink.x() / devicePixelRatio, ink.y() / devicePixelRatio, ink.width() / devicePixelRatio,
                             ink.height() / devicePixelRatio);
        changed += logical.toAlignedRect();
    }
    return changed;
}

void CDigitsPainter::Paint(QPainter& painter, QPoint origin, const QString& text, int availableWidth,
                           const QRect& exposed) {
    const Layout& layout = LayoutFor(text, availableWidth);
    const QRect cellsRect(origin, QSize(layout.cellLefts.back(), layout.cellHeight));
    painter.fillRect(exposed.isNull() ? cellsRect : cellsRect & exposed, Qt::white);
    const qreal ratio = painter.device()->devicePixelRatio();
    if (const GlyphCells& cells = CellsFor(layout, ratio); cells.exact()) {
        const QRect exposedDevice = exposed.isNull() ? QRect() : QRect(exposed.topLeft() * ratio, exposed.size() * ratio);
        DevicePixels device(painter);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QPoint pen = Pen(layout, origin, i, ratio);
            if (exposedDevice.isNull() || cells.InkRect(text[i], pen).intersects(exposedDevice))
                cells.Draw(painter, text[i], pen);
        }
        return;
    }
    painter.setFont(layout.font);
    painter.setPen(QColor(kDigitsColour));
    const int baseline = origin.y() + layout.baseline;
    for (qsizetype i = 0; i < text.size(); ++i)
        painter.drawText(QPoint(origin.x() + layout.glyphLefts[static_cast<size_t>(i)], baseline), QString(text[i]));
}

}  // namespace lapsa
