// SPDX-License-Identifier: MIT
// The floor for the helper's own cost: one frameless, always-on-top, translucent tool
// window of the cloud's size and place, painting a semi-transparent ellipse, and one
// 100 ms timer doing trivial work. Any Qt program of the helper's kind pays this much.
// --hide-after-ms N hides the window after N ms (the timer keeps running), as the
// helper hides its cloud when left idle.
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 200;
constexpr int kTickMs = 100;

class FloorWindow : public QWidget {
public:
    FloorWindow() {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setAttribute(Qt::WA_TranslucentBackground);
        setWindowTitle(QStringLiteral("helper_translucent_floor"));
        setFixedSize(kWidth, kHeight);
        connect(&m_timer, &QTimer::timeout, this, [this] { ++m_ticks; });
        m_timer.start(kTickMs);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 160));
        painter.drawEllipse(rect());
    }

private:
    QTimer m_timer;
    unsigned long m_ticks = 0;
};

int HideAfterMs(const QStringList& arguments) {
    const qsizetype at = arguments.indexOf(QStringLiteral("--hide-after-ms"));
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : -1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FloorWindow window;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen != nullptr ? screen->geometry().width() : kWidth;
    // Where the helper puts its cloud: 10 pixels from the right edge, 150 from the top.
    window.move(screenWidth - kWidth - 10, 150);
    window.show();
    if (const int hideAfter = HideAfterMs(QApplication::arguments()); hideAfter >= 0) {
        QTimer::singleShot(hideAfter, &window, &QWidget::hide);
    }
    return QApplication::exec();
}
