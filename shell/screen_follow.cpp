// SPDX-License-Identifier: MIT
#include "shell/screen_follow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "shell/widget_geometry.h"

QRect StartPlaceOnPrimaryScreen(QSize size) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect g = screen != nullptr ? screen->geometry() : QRect();
    const PixelRect r = WidgetRect(PixelRect::FromSize(g.x(), g.y(), g.width(), g.height()), size.width(), size.height());
    return QRect(r.left, r.top, r.Width(), r.Height());
}

ScreenFollow::ScreenFollow(QWidget* window, std::function<void()> placeAtStart)
    : QObject(window), m_window(window), m_placeAtStart(std::move(placeAtStart)) {
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &ScreenFollow::KeepOnAScreen);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenFollow::KeepOnAScreen, Qt::QueuedConnection);
}

void ScreenFollow::KeepOnAScreen() {
    const QRect cloud = m_window->frameGeometry();
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(cloud)) return;
    }
    m_placeAtStart();
}
