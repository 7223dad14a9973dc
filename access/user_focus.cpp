// SPDX-License-Identifier: MIT
#include "access/user_focus.h"

#include <QEvent>
#include <QGuiApplication>
#include <QInputEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/x11.h"

namespace {
class UserFocusGate : public QObject {
    Q_OBJECT

public:
    explicit UserFocusGate(QWidget& window) : QObject(&window), m_window(&window) {
        window.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        window.installEventFilter(this);
    }

    void Open() { Refuse(false); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window) {
            switch (event->type()) {
            case QEvent::Show: Watch(); [[fallthrough]];
            case QEvent::WindowDeactivate: Refuse(true); break;
            default: break;
            }
        } else if (event->type() == QEvent::MouseButtonPress && watched == m_watched) {
            // Before the press reaches the control under it, which may want the keyboard.
            Open();
            m_window->activateWindow();
            // A window manager that gave the focus on the press (a compositor's, for one)
            // found the window refusing it, and leaves the taking to us.
            TakeFocusOnX11(static_cast<QInputEvent*>(event)->timestamp());
        }
        return false;
    }

private:
    // Presses anywhere in the window, its controls' included, come through its QWindow.
    void Watch() {
        QWindow* window = m_window->isWindow() ? m_window->windowHandle() : nullptr;
        if (window == m_watched) return;
        if (m_watched) m_watched->removeEventFilter(this);
        m_watched = window;
        if (window != nullptr) window->installEventFilter(this);
    }

    void TakeFocusOnX11(quint64 pressTime) {
        auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (x11 == nullptr || !m_watched) return;
        platform::TakeInputFocus(x11->connection(), static_cast<xcb_window_t>(m_watched->winId()),
                                 static_cast<xcb_timestamp_t>(pressTime));
    }

    void Refuse(bool refuse) {
        // The window's own flags, not the widget's: changing those would hide the window.
        if (m_watched && m_window->isWindow()) m_watched->setFlag(Qt::WindowDoesNotAcceptFocus, refuse);
    }

    QWidget* m_window;
    QPointer<QWindow> m_watched;
};

UserFocusGate* GateOf(QWidget& window) {
    return window.findChild<UserFocusGate*>(QString(), Qt::FindDirectChildrenOnly);
}
}  // namespace

void TakeFocusOnlyFromTheUser(QWidget& window) {
    // X11, XWayland included, where window managers give the focus on their own; a native
    // Wayland surface asks the compositor for it itself.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    if (GateOf(window) == nullptr) new UserFocusGate(window);
}

void LetUserFocus(QWidget& window) {
    if (UserFocusGate* gate = GateOf(window)) gate->Open();
}

#include "user_focus.moc"
