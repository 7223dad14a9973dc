#include "shell/qt_x11.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

std::optional<platform::XScreen> QtXScreenOf(QWidget* window) {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || window == nullptr) return std::nullopt;
    return platform::XScreenOf(x11->connection(), static_cast<xcb_window_t>(window->winId()));
}

CompositorFollower::CompositorFollower(const platform::XScreen& screen, QObject* context,
                                       std::function<void()> onChange)
    : m_watch(screen), m_context(context), m_onChange(std::move(onChange)) {
    if (m_watch.IsWatching()) QCoreApplication::instance()->installNativeEventFilter(this);
}

CompositorFollower::~CompositorFollower() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool CompositorFollower::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType == "xcb_generic_event_t" && m_watch.IsOwnerChange(static_cast<xcb_generic_event_t*>(message))) {
        // Not from inside Qt's event dispatch: the change may reshape windows.
        QTimer::singleShot(0, m_context, m_onChange);
    }
    return false;
}
