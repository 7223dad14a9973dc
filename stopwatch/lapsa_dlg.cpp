// SPDX-License-Identifier: MIT
#include "stopwatch/lapsa_dlg.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimerEvent>
#include <optional>
#include <utility>

#include "access/accessible_readout.h"
#include "access/control_text.h"
#include "stopwatch/about_dlg.h"
#include "stopwatch/digits_layout.h"
#include "stopwatch/lap_log.h"
#include "stopwatch/lapsa_fonts.h"
#include "stopwatch/lapsa_strings.h"
#include "stopwatch/time_text.h"

namespace s = lapsa::strings;

ClapsaDlg::ClapsaDlg(lapsa::TickSource tick, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_hAppIcon(QStringLiteral(":/lapsa/lapsa.png")),
      m_lapClock(std::move(tick)),
      m_shownTime(TimeNow()) {
    setWindowTitle(QString::fromUtf8(s::kCaption));
    setFont(lapsa::DialogFont());
    setWindowIcon(m_hAppIcon);

    // No window manager offers a system menu to extend, so the about item lives in
    // the window's context menu.
    m_actAbout = new QAction(s::Text(s::kAboutItem), this);
    m_actAbout->setObjectName(QStringLiteral("m_actAbout"));
    connect(m_actAbout, &QAction::triggered, this, &ClapsaDlg::OnAbout);

    KeepOuterGeometry();
    m_nDisplayTimer = startTimer(kDisplayPeriodMs);

    m_btnReset = new QPushButton(s::Text(s::kReset), this);
    m_btnReset->setObjectName(QStringLiteral("m_btnReset"));
    // 200 x 80, centred across the outer width and on a 50-pixel row at y 120.
    m_btnReset->setGeometry((kOuterWidth - 200) / 2, 120 + (50 - 80) / 2, 200, 80);
    connect(m_btnReset, &QPushButton::clicked, this, &ClapsaDlg::OnBnClickedReset);
    DescribeControl(*m_btnReset, s::Text(s::kReset), s::Text(s::kResetTip));
    m_btnReset->setFocus();
    // The digits are painted, not a control: the running time is read out to screen readers
    // once a second, to the second, apart from the frames.
    AddAccessibleReadout(
        this,
        {[this] { return QString::fromStdString(lapsa::LapText(m_lapClock.Elapsed())).trimmed(); },
         [this] { return QRect(0, DigitsOrigin().y(), width(), lapsa::kDigitsPixelSize); }, s::Text(s::kLapTime)});
}

ClapsaDlg::~ClapsaDlg() = default;

void ClapsaDlg::OnBnClickedReset() {
    // Nothing is redrawn here: the next tick shows the new lap from zero.
    lapsa::LogFinishedLap(m_lapClock.Restart());
}

void ClapsaDlg::OnAbout() {
    CAboutDlg about(this);
    about.exec();
}

QMargins ClapsaDlg::FrameMargins() const {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The outer size and place include the frame, which the window manager makes known
// only once the window is shown, and may change; so they are kept on show and on
// every tick.
void ClapsaDlg::KeepOuterGeometry() {
    const QMargins frame = FrameMargins();
    if (m_bPlaced && frame == m_frameApplied) return;
    m_bPlaced = true;
    m_frameApplied = frame;
    setFixedSize(kOuterWidth - frame.left() - frame.right(), kOuterHeight - frame.top() - frame.bottom());
    move(0, 0);
}

QPoint ClapsaDlg::DigitsOrigin() const {
    const lapsa::Offset origin = lapsa::DigitsClientOrigin(m_frameApplied.left(), m_frameApplied.top());
    return {origin.x, origin.y};
}

QString ClapsaDlg::TimeNow() const { return QString::fromStdString(lapsa::DisplayText(m_lapClock.Elapsed())); }

void ClapsaDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    KeepOuterGeometry();
    m_shownTime = TimeNow();
}

void ClapsaDlg::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_nDisplayTimer) {
        QDialog::timerEvent(event);
        return;
    }
    KeepOuterGeometry();
    const QString now = TimeNow();
    if (now == m_shownTime) return;
    const QPoint origin = DigitsOrigin();
    const std::optional<QRegion> changed =
        m_fontDigits.ChangedRegion(origin, m_shownTime, now, width() - origin.x(), devicePixelRatio());
    // A paint shows what the tick decided, so that glyphs left as they were still match.
    // Painted at once, in this turn of the event loop, rather than in a turn of its own.
    m_shownTime = now;
    if (changed) {
        repaint(*changed);
    } else {
        // The whole band, so that a text grown longer and then reset leaves nothing behind.
        repaint(QRect(0, origin.y(), width(), lapsa::kDigitsPixelSize));
    }
}

void ClapsaDlg::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QPoint origin = DigitsOrigin();
    m_fontDigits.Paint(painter, origin, m_shownTime, width() - origin.x(), event->rect());
}

void ClapsaDlg::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(m_actAbout);
    menu.exec(event->globalPos());
}
