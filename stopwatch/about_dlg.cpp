// SPDX-License-Identifier: MIT
#include "stopwatch/about_dlg.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "access/control_text.h"
#include "stopwatch/dialog_units.h"
#include "stopwatch/lapsa_fonts.h"
#include "stopwatch/lapsa_strings.h"

namespace {

// The box is laid out in dialog units of its own font.
class DluRects {
public:
    explicit DluRects(const QFont& font) {
        const QFontMetrics metrics(font);
        // A 312-pixel alphabet and a height of 12 give 312 / 26 = 12, then (12 + 1) / 2 = 6, so
        // the base units are 6 across and 12 down.
        m_base = lapsa::BaseUnitsOf(
            metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
            metrics.height());
    }
    // Each value is scaled and rounded by itself: with base units 6 and 12, a size of 235 x 55
    // becomes 353 x 83 pixels.
    QRect operator()(int x, int y, int w, int h) const {
        return {lapsa::DluToPixelsX(x, m_base), lapsa::DluToPixelsY(y, m_base), lapsa::DluToPixelsX(w, m_base),
                lapsa::DluToPixelsY(h, m_base)};
    }

private:
    lapsa::DialogBaseUnits m_base{};
};

QLabel* PlainLabel(const char* text, const char* name, const QRect& rect, QWidget* parent) {
    auto* label = new QLabel(lapsa::strings::Text(text), parent);
    label->setObjectName(QLatin1String(name));
    // Without this QLabel guesses the format, and a translation that looks like markup would be
    // rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(rect);
    return label;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    namespace s = lapsa::strings;
    setWindowTitle(s::Text(s::kAboutCaption));
    setFont(lapsa::DialogFont());
    // Must follow setFont, since every rectangle below is measured from the font the dialog has at
    // this moment.
    const DluRects dlu(font());
    setFixedSize(dlu(0, 0, 235, 55).size());

    const QRect iconRect = dlu(11, 17, 20, 20);
    // Horizontal and vertical units differ, so 20 x 20 units need not be square in pixels: base
    // units 6 and 13 give 30 x 33, and the icon takes 30 x 30.
    const int side = std::min(iconRect.width(), iconRect.height());
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("m_iconApp"));
    icon->setGeometry(QRect(iconRect.topLeft(), QSize(side, side)));
    icon->setPixmap(QIcon(QStringLiteral(":/lapsa/lapsa.png")).pixmap(side, side));

    PlainLabel(s::kAboutVersion, "m_staticVersion", dlu(40, 10, 119, 8), this);
    PlainLabel(s::kAboutNote, "m_staticNote", dlu(40, 25, 119, 8), this);

    auto* ok = new QPushButton(s::Text(s::kOk), this);
    ok->setObjectName(QStringLiteral("m_btnOk"));
    ok->setGeometry(dlu(178, 7, 50, 16));
    ok->setDefault(true);
    DescribeControl(*ok, s::Text(s::kOk), s::Text(s::kOkTip));
    // accept() hides the dialog and ends the exec() that ClapsaDlg::OnAbout is waiting in.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

CAboutDlg::~CAboutDlg() = default;
