// SPDX-License-Identifier: MIT
#include "stopwatch/lapsa_fonts.h"

#include <QStringList>

namespace lapsa {
namespace {

// Both fonts share one family list, tried in order; the dialog's size is in points, the digits' in
// pixels so that it matches the layout arithmetic.
QFont SongFont() {
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC")});
    return font;
}

}  // namespace

QFont DialogFont() {
    QFont font = SongFont();
    font.setPointSize(9);
    return font;
}

QFont DigitsFont(int pixelSize) {
    QFont font = SongFont();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace lapsa
