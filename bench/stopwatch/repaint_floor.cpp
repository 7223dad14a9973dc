// SPDX-License-Identifier: MIT
// The floor for lapsa's display cost: a bare window of the same size that repaints
// the same running time in the same font every 50 ms, with nothing else to do.
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "stopwatch/digits_layout.h"
#include "stopwatch/lapsa_fonts.h"
#include "stopwatch/time_text.h"

namespace {

class FloorWindow : public QWidget {
public:
    FloorWindow() {
        setWindowTitle(QStringLiteral("lapsa_repaint_floor"));
        setFixedSize(555, 220);
        m_font = lapsa::DigitsFont(lapsa::kDigitsPixelSize);
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
        m_timer.start(50);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(m_font);
        painter.setPen(Qt::red);
        painter.setBackground(Qt::white);
        painter.setBackgroundMode(Qt::OpaqueMode);
        const auto elapsed = static_cast<uint32_t>(m_clock.elapsed());
        painter.drawText(QPoint(0, 25 + 72), QString::fromStdString(lapsa::DisplayText(elapsed)));
    }

private:
    QFont m_font;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FloorWindow window;
    window.move(0, 0);
    window.show();
    return QApplication::exec();
}
