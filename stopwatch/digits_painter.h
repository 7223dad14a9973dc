// SPDX-License-Identifier: MIT
// Draws the running time: red digits on white cells, one fixed-width cell per digit
// so the text stands still while the digits change, in a font made smaller only
// when the text would not fit the width at hand. The glyphs come from cells rasterised
// once per fitted size (glyph_cells.h), and a new time repaints only the glyphs that
// changed.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <optional>
#include <vector>

#include "stopwatch/glyph_cells.h"

class QPainter;

namespace lapsa {

class CDigitsPainter {
public:
    // The cells `text` covers with their top-left corner at `origin`.
    QRect CellsRect(QPoint origin, const QString& text, int availableWidth);

    // What changes on a window of `devicePixelRatio` when the time shown at `origin`
    // goes from `before` to `after`: the ink of the glyphs that changed. Nothing when the
    // whole band must be painted again (the layout changed, or the text is drawn).
    std::optional<QRegion> ChangedRegion(QPoint origin, const QString& before, const QString& after, int availableWidth,
                                         qreal devicePixelRatio);

    // `exposed` (when given) is all that needs painting: the glyphs outside it are left out.
    void Paint(QPainter& painter, QPoint origin, const QString& text, int availableWidth, const QRect& exposed = {});

private:
    struct Layout {
        QString shape;  // the text with every digit as '0': texts of one shape share cells
        int availableWidth = 0;
        QFont font;
        int cellHeight = 0;
        int baseline = 0;
        std::vector<int> cellLefts;  // one per character, and the right end last
        std::vector<int> glyphLefts;
    };

    // Each character on its white cell, opaque: where no glyph inks beyond its cell, a new
    // time is copied cell by cell, with nothing to fill or blend.
    struct Tiles {
        QString shape;
        int availableWidth = 0;
        qreal ratio = 0;
        bool usable = false;
        std::vector<QImage> images;  // one per character of GlyphCells::kCharacters
    };

    const Layout& LayoutFor(const QString& text, int availableWidth);
    static Layout Measure(const QString& shape, int availableWidth, int pixelSize);
    const GlyphCells& CellsFor(const Layout& layout, qreal devicePixelRatio);
    const Tiles& TilesFor(const Layout& layout, qreal devicePixelRatio);
    // The cell at `index`, in device pixels.
    static QRect CellRect(const Layout& layout, QPoint origin, qsizetype index, qreal devicePixelRatio);
    // The pen of the glyph at `index`, in device pixels.
    static QPoint Pen(const Layout& layout, QPoint origin, qsizetype index, qreal devicePixelRatio);

    Layout m_layout;
    bool m_bMeasured = false;
    std::optional<GlyphCells> m_cells;
    Tiles m_tiles;
};

}  // namespace lapsa
