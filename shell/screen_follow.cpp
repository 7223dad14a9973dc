// SPDX-License-Identifier: MIT
#include "shell/screen_follow.h"

#include <vector>

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "render/pixel_rect_qt.h"
#include "shell/screen_place.h"
#include "shell/widget_geometry.h"

QRect StartPlaceOnPrimaryScreen(QSize size) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the place is worked out from an empty rectangle.
    const QRect g = screen != nullptr ? screen->geometry() : QRect();
    return ToQRect(WidgetRect(ToPixelRect(g), size.width(), size.height()));
}

// The window is also the QObject parent, so it deletes this object, and the connections made here
// end with it.
ScreenFollow::ScreenFollow(QWidget* window, std::function<void(QPoint)> moveTo)
    : QObject(window), m_window(window), m_moveTo(std::move(moveTo)) {
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &ScreenFollow::KeepOnAScreenSoon);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenFollow::KeepOnAScreenSoon);
    // A screen that arrives later needs its own geometry connections, as the loop below reaches
    // only those present now.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        Follow(screen);
        KeepOnAScreenSoon();
    });
    for (QScreen* screen : QGuiApplication::screens()) Follow(screen);
}

void ScreenFollow::Follow(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &ScreenFollow::KeepOnAScreenSoon);
    connect(screen, &QScreen::availableGeometryChanged, this, &ScreenFollow::KeepOnAScreenSoon);
}

void ScreenFollow::KeepOnAScreenSoon() {
    // From the event loop: a removed screen is still listed while its signal is delivered.
    if (m_pending) return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the check, so that a screen change arriving while the window is being
        // moved queues another check instead of being lost.
        m_pending = false;
        KeepOnAScreen();
    });
}

void ScreenFollow::KeepOnAScreen() {
    std::vector<PixelRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas.push_back(ToPixelRect(screen->availableGeometry()));
    // The frame is compared because QWidget::move() places the frame's corner, not the client
    // area's.
    const QRect cloud = m_window->frameGeometry();
    const PixelRect start = ToPixelRect(StartPlaceOnPrimaryScreen(m_window->size()));
    const PixelRect placed = PlaceAmongScreens(ToPixelRect(cloud), areas, start);
    // Only the corner matters, since the size is never changed here. An unchanged place calls
    // nothing, so screen changes that leave the cloud well placed do not disturb it.
    if (placed.left != cloud.x() || placed.top != cloud.y()) m_moveTo(QPoint(placed.left, placed.top));
}
