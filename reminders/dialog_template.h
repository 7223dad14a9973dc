// SPDX-License-Identifier: MIT
// The dialog templates are laid out in dialog units; these turn them into pixels
// through the dialog font, as the templates' own font would.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

// "MS Shell Dlg", 8 points, then a CJK face so Han text takes its Chinese forms.
QFont DialogFont();

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;
    QSize Size(int width, int height) const;

private:
    int m_nBaseX;  // average character width
    int m_nBaseY;  // character height
};
