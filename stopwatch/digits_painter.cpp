// SPDX-License-Identifier: MIT
#include "stopwatch/digits_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "stopwatch/digits_layout.h"
#include "stopwatch/lapsa_fonts.h"

namespace lapsa {
namespace {

// Lays the text out in cells and paints it from one cached layout. CellsRect and Paint both go
// through LayoutFor, which reduces the text to its shape and measures again only when the shape or
// the available width changes. Measure computes the cells for one given font size, while LayoutFor
// chooses that size.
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
    // Digits may differ in width in a proportional font, so the widest one sets the cell for all
    // ten.
    for (char d = '0'; d <= '9'; ++d) digitCell = std::max(digitCell, metrics.horizontalAdvance(QLatin1Char(d)));

    int x = 0;
    for (QChar c : shape) {
        const int advance = metrics.horizontalAdvance(c);
        const int cell = c.isDigit() ? digitCell : advance;
        layout.cellLefts.push_back(x);
        // Centres the glyph in its cell: an advance of 40 in a cell of 50 starts 5 pixels in.
        // Other characters fill their own cell exactly.
        layout.glyphLefts.push_back(x + (cell - advance) / 2);
        x += cell;
    }
    // This closing entry is the total width, and it keeps back() valid for an empty text, where it
    // is 0.
    layout.cellLefts.push_back(x);

    // The cell is the em box, split between ascent and descent as the font splits its line.
    layout.cellHeight = pixelSize;
    const int line = std::max(1, metrics.ascent() + metrics.descent());
    // Scales the ascent to the cell and rounds to nearest: ascent 88 and descent 22 in a 90-pixel
    // cell put the baseline at 72.
    layout.baseline = (pixelSize * metrics.ascent() + line / 2) / line;
    return layout;
}

const CDigitsPainter::Layout& CDigitsPainter::LayoutFor(const QString& text, int availableWidth) {
    const QString shape = ShapeOf(text);
    // The flag matters for an empty text at width 0, which would otherwise match the default
    // layout, whose cellLefts has no last entry to read. The returned reference shows new contents
    // once a later call measures again.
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

QRect CDigitsPainter::CellsRect(QPoint origin, const QString& text, int availableWidth) {
    const Layout& layout = LayoutFor(text, availableWidth);
    return {origin, QSize(layout.cellLefts.back(), layout.cellHeight)};
}

void CDigitsPainter::Paint(QPainter& painter, QPoint origin, const QString& text, int availableWidth) {
    const Layout& layout = LayoutFor(text, availableWidth);
    // Filling first wipes the previous digits under the cells before the new ones are drawn.
    painter.fillRect(QRect(origin, QSize(layout.cellLefts.back(), layout.cellHeight)), Qt::white);
    painter.setFont(layout.font);
    painter.setPen(QColor(255, 0, 0));
    const int baseline = origin.y() + layout.baseline;
    // ShapeOf replaces characters one for one, so an index into `text` is also valid in
    // glyphLefts.
    for (qsizetype i = 0; i < text.size(); ++i)
        painter.drawText(QPoint(origin.x() + layout.glyphLefts[i], baseline), QString(text[i]));
}

}  // namespace lapsa
