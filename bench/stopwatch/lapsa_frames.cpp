// SPDX-License-Identifier: MIT
// Screenshots of lapsa's window as the screen shows it, one for each of a fixed series of
// running times (across minutes, hours, 100 hours, a reset back to a shorter text and the
// longest lap), so that two builds can be compared pixel for pixel: the series steps the
// window through each change the way its display timer meets it, so a repaint that
// leaves anything behind shows in the later frames.
// Usage: lapsa_frames OUT_FOLDER [CLIENT_WIDTH]   (a width narrower than the window's
// makes the digits fit a smaller size)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cstdint>
#include <cstdio>

#include "stopwatch/lapsa_dlg.h"

namespace {

uint32_t g_tick = 0;

void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: lapsa_frames OUT_FOLDER [CLIENT_WIDTH]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    ClapsaDlg dlg([] { return g_tick; });
    dlg.show();
    Settle(800);
    if (argc > 2) dlg.setFixedWidth(QString::fromLocal8Bit(argv[2]).toInt());
    const uint32_t times[] = {
        0,         50,          100,         150,         999, 1000, 59'999,     60'000,         3'599'950,
        3'600'000, 359'999'950, 360'000'000, 360'000'050, 0,   50,   12'345'678, 4'294'967'295u, 5};
    int frame = 0;
    for (const uint32_t elapsed : times) {
        g_tick = elapsed;
        Settle(200);  // a few display ticks
        const QRect area = dlg.frameGeometry();
        const QPixmap shot = dlg.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        shot.save(QStringLiteral("%1/%2.png").arg(out).arg(frame++, 2, 10, QLatin1Char('0')));
    }
    return 0;
}
