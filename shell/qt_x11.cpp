// SPDX-License-Identifier: MIT
#include "shell/qt_x11.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

std::optional<platform::XScreen> QtXScreenOf(QWidget* window) {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Tested before winId(), which would otherwise create a native window for nothing.
    if (x11 == nullptr || window == nullptr) return std::nullopt;
    return platform::XScreenOf(x11->connection(), static_cast<xcb_window_t>(window->winId()));
}

XEventTap::XEventTap(std::function<void(const xcb_generic_event_t*)> onEvent) : m_onEvent(std::move(onEvent)) {
    // The application object has to exist before a tap is made.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XEventTap::~XEventTap() {
    // The application may be gone before the tap, and then there is nothing to unregister from.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool XEventTap::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // Only under this event type does `message` point to an xcb event.
    if (eventType == "xcb_generic_event_t") m_onEvent(static_cast<const xcb_generic_event_t*>(message));
    return false;
}
