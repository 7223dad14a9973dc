// SPDX-License-Identifier: MIT
#include "stopwatch/digits_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <string_view>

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

const GlyphCells& CDigitsPainter::CellsFor(const Layout& layout, qreal devicePixelRatio) {
    if (!m_cells || m_cells->font() != layout.font || m_cells->devicePixelRatio() != devicePixelRatio) {
        m_cells.emplace(layout.font, devicePixelRatio);
    }
    return *m_cells;
}

QRect CDigitsPainter::CellRect(const Layout& layout, QPoint origin, qsizetype index, qreal devicePixelRatio) {
    const auto i = static_cast<size_t>(index);
    const QPoint topLeft(origin.x() + layout.cellLefts[i], origin.y());
    const QSize size(layout.cellLefts[i + 1] - layout.cellLefts[i], layout.cellHeight);
    return {QPoint(qRound(topLeft.x() * devicePixelRatio), qRound(topLeft.y() * devicePixelRatio)),
            QSize(qRound(size.width() * devicePixelRatio), qRound(size.height() * devicePixelRatio))};
}

const CDigitsPainter::Tiles& CDigitsPainter::TilesFor(const Layout& layout, qreal devicePixelRatio) {
    if (m_tiles.shape == layout.shape && m_tiles.availableWidth == layout.availableWidth &&
        m_tiles.ratio == devicePixelRatio) {
        return m_tiles;
    }
    m_tiles = {layout.shape, layout.availableWidth, devicePixelRatio, false, {}};
    const GlyphCells& cells = CellsFor(layout, devicePixelRatio);
    if (!cells.exact()) return m_tiles;
    // Every character at the place of the first cell of its kind in this layout: a digit
    // where the layout's digits stand, ':' and ' ' where theirs do.
    const std::string_view characters = GlyphCells::kCharacters;
    bool usable = true;
    for (const char c : characters) {
        const auto kind = [c](QChar s) { return c >= '0' && c <= '9' ? s.isDigit() : s == QLatin1Char(c); };
        const auto at = std::find_if(layout.shape.begin(), layout.shape.end(), kind);
        if (at == layout.shape.end()) {
            m_tiles.images.emplace_back();
            continue;
        }
        const qsizetype index = at - layout.shape.begin();
        const QRect cell = CellRect(layout, QPoint(), index, devicePixelRatio);
        const QPoint pen = Pen(layout, QPoint(), index, devicePixelRatio);
        const QChar character = QLatin1Char(c);
        usable = usable && (cells.InkRect(character, pen).isEmpty() || cell.contains(cells.InkRect(character, pen)));
        QImage tile(cell.size(), QImage::Format_RGB32);
        tile.fill(Qt::white);
        {
            QPainter painter(&tile);
            cells.Draw(painter, character, pen - cell.topLeft());
        }
        m_tiles.images.push_back(std::move(tile));
    }
    m_tiles.usable = usable;
    return m_tiles;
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
    const qreal ratio = painter.device()->devicePixelRatio();
    const QRect exposedDevice = exposed.isNull() ? QRect() : QRect(exposed.topLeft() * ratio, exposed.size() * ratio);
    if (const Tiles& tiles = TilesFor(layout, ratio); tiles.usable) {
        DevicePixels device(painter);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QRect cell = CellRect(layout, origin, i, ratio);
            if (!exposedDevice.isNull() && !cell.intersects(exposedDevice)) continue;
            const char* at = std::strchr(GlyphCells::kCharacters, text[i].toLatin1());
            if (at != nullptr && *at != '\0')
                painter.drawImage(cell.topLeft(), tiles.images[static_cast<size_t>(at - GlyphCells::kCharacters)]);
        }
        return;
    }
    const QRect cellsRect(origin, QSize(layout.cellLefts.back(), layout.cellHeight));
    painter.fillRect(exposed.isNull() ? cellsRect : cellsRect & exposed, Qt::white);
    if (const GlyphCells& cells = CellsFor(layout, ratio); cells.exact()) {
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
