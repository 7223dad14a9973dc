// SPDX-License-Identifier: MIT
#include "shell/x_server_watch.h"

#include <QTimer>
#include <QWidget>

#include "shell/qt_x11.h"

// Starts a watch only when the window has an X screen; otherwise the caller gets null. Each tapped
// X event then goes to the button reader and the compositor watch, whose answers decide which
// listener is called.
std::unique_ptr<XServerWatch> XServerWatch::Start(QWidget* window, Listeners listeners) {
    const std::optional<platform::XScreen> screen = QtXScreenOf(window);
    if (!screen) return nullptr;
    return std::unique_ptr<XServerWatch>(new XServerWatch(*screen, window, std::move(listeners)));
}

XServerWatch::XServerWatch(const platform::XScreen& screen, QWidget* window, Listeners listeners)
    : m_leftButton(screen), m_compositor(screen) {
    m_events = std::make_unique<XEventTap>([this, window, listeners](const xcb_generic_event_t* event) {
        if (m_leftButton.Notice(event) && listeners.leftButtonPressed) listeners.leftButtonPressed();
        if (m_compositor.IsOwnerChange(event) && listeners.compositorChanged) {
            // The zero timer lets the current event finish first, and with `window` as its context
            // the call is dropped if the window is destroyed meanwhile.
            QTimer::singleShot(0, window, listeners.compositorChanged);
        }
    });
}

// Defined here because the header only forward-declares XEventTap, which unique_ptr must see whole
// to delete.
XServerWatch::~XServerWatch() = default;
