// SPDX-License-Identifier: MIT
// The stopwatch window: a topmost 555 x 220 window at the screen's top-left that
// shows the running lap in large red digits and logs a lap on each "重置" (Reset).
#pragma once

#include <QDialog>
#include <QIcon>
#include <QMargins>
#include <QString>

#include "stopwatch/digits_painter.h"
#include "stopwatch/lap_clock.h"

class QAction;
class QPushButton;

class ClapsaDlg : public QDialog {
    Q_OBJECT
public:
    explicit ClapsaDlg(lapsa::TickSource tick = lapsa::BootTickCount, QWidget* parent = nullptr);
    ~ClapsaDlg() override;

    // The running time as the window shows it.
    const QString& ShownTime() const { return m_shownTime; }

    static constexpr int kOuterWidth = 555;
    static constexpr int kOuterHeight = 220;
    static constexpr int kDisplayPeriodMs = 50;

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnBnClickedReset();
    void OnAbout();
    QMargins FrameMargins() const;
    void KeepOuterGeometry();
    QPoint DigitsOrigin() const;
    QString TimeNow() const;

    QIcon m_hAppIcon;
    lapsa::CDigitsPainter m_fontDigits;
    lapsa::CLapClock m_lapClock;
    QString m_shownTime;
    QPushButton* m_btnReset = nullptr;
    QAction* m_actAbout = nullptr;
    int m_nDisplayTimer = 0;
    bool m_bPlaced = false;
    QMargins m_frameApplied;
};
