// SPDX-License-Identifier: MIT
#include "reminders/dialog_template.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>

QFont DialogFont() {
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("MS Shell Dlg"), QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(8);
    return font;
}

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // The string has 52 letters, so dividing by 26 gives twice the average: 312 pixels give 12,
    // then (12 + 1) / 2 = 6.
    const int alphabetWidth =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average over both cases, rounded, as the dialog manager measures it.
    m_nBaseX = (alphabetWidth / 26 + 1) / 2;
    m_nBaseY = metrics.height();
}

// Four units make one average character width; adding 2 rounds to nearest. With a base of 6, 7
// units give (42 + 2) / 4 = 11.
int DialogUnits::X(int units) const { return (units * m_nBaseX + 2) / 4; }

// Eight units make one character height, rounded likewise.
int DialogUnits::Y(int units) const { return (units * m_nBaseY + 4) / 8; }

QRect DialogUnits::Rect(int x, int y, int width, int height) const { return QRect(X(x), Y(y), X(width), Y(height)); }

QSize DialogUnits::Size(int width, int height) const { return QSize(X(width), Y(height)); }
