// SPDX-License-Identifier: MIT
// The glyphs of the running time (the digits, ':' and the space), each rasterised once
// for a font and a device pixel ratio, premultiplied, as the raster engine fills it
// with red at a pen position. A frame then blits them: it shapes and fills nothing.
//
// Blitting gives the very pixels that drawing the text gives where the engine fills a
// glyph as a path (its large sizes): each glyph is composed over what is below it just
// as a fill with its coverage is. Where it would not (the engine's own glyph cache,
// a fractional device pixel ratio), `exact()` is false and the text is drawn instead.
#pragma once

#include <QChar>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <array>

class QPainter;

namespace lapsa {

inline constexpr QRgb kDigitsColour = qRgb(255, 0, 0);

class GlyphCells {
public:
    GlyphCells() = default;
    GlyphCells(const QFont& font, qreal devicePixelRatio);

    const QFont& font() const { return m_font; }
    qreal devicePixelRatio() const { return m_ratio; }
    bool exact() const { return m_exact; }

    // The device pixels the glyph of `c` inks with its pen at device point `pen`;
    // empty for the space and for a character it does not hold.
    QRect InkRect(QChar c, QPoint pen) const;
    // Composes the glyph onto `painter`, which paints in device pixels.
    void Draw(QPainter& painter, QChar c, QPoint pen) const;

    // The characters a running time is made of.
    static constexpr char kCharacters[] = "0123456789: ";

private:
    struct Cell {
        QImage image;   // premultiplied; null for a glyph that inks nothing
        QPoint offset;  // of its top-left corner from the pen, in device pixels
    };
    const Cell* Find(QChar c) const;
    Cell Rasterise(QChar c) const;
    bool BlitsAsDrawn() const;

    QFont m_font;
    qreal m_ratio = 1;
    bool m_exact = false;
    std::array<Cell, sizeof kCharacters - 1> m_cells;
};

// A painter that works in device pixels for as long as it lives.
class DevicePixels {
public:
    explicit DevicePixels(QPainter& painter);
    ~DevicePixels();
    DevicePixels(const DevicePixels&) = delete;
    DevicePixels& operator=(const DevicePixels&) = delete;

private:
    QPainter& m_painter;
};

}  // namespace lapsa
