// SPDX-License-Identifier: MIT
// Draws the running time: red digits on white cells, one fixed-width cell per digit
// so the text stands still while the digits change, in a font made smaller only
// when the text would not fit the width at hand.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;

namespace lapsa {

class CDigitsPainter {
public:
    // The cells `text` covers with their top-left corner at `origin`.
    QRect CellsRect(QPoint origin, const QString& text, int availableWidth);

    void Paint(QPainter& painter, QPoint origin, const QString& text, int availableWidth);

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

    const Layout& LayoutFor(const QString& text, int availableWidth);
    static Layout Measure(const QString& shape, int availableWidth, int pixelSize);

    Layout m_layout;
    bool m_bMeasured = false;
};

}  // namespace lapsa
