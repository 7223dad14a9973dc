// SPDX-License-Identifier: MIT
// The floor for any window that shows a running time: a bare Qt window whose one 50 px
// QLabel is given the time every 50 ms, the cheapest way Qt shows a changing text (its
// glyphs come from the raster engine's cache). lapsa is measured against it.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "stopwatch/time_text.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor_stopwatch"));
    window.setFixedSize(555, 220);
    QLabel label(&window);
    QFont font = label.font();
    font.setPixelSize(50);
    label.setFont(font);
    label.setGeometry(0, 25, 555, 60);
    QElapsedTimer clock;
    clock.start();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &label, [&] {
        label.setText(QString::fromStdString(lapsa::DisplayText(static_cast<uint32_t>(clock.elapsed()))));
    });
    timer.start(50);
    window.move(0, 0);
    window.show();
    return QApplication::exec();
}
