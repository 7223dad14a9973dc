// SPDX-License-Identifier: MIT
// What the cloud follows on the X server behind Qt: the pointer's left button (also over
// other programs' windows, for the hold that brings the hidden cloud back) and the
// compositing manager coming and going (its soft edges need one).
#pragma once

#include <functional>
#include <memory>

#include "platform/x11.h"

class QWidget;
class XEventTap;

class XServerWatch {
public:
    struct Listeners {
        std::function<void()> leftButtonPressed;
        // Called from the event loop, not from inside Qt's event handling.
        std::function<void()> compositorChanged;
    };

    // Nothing where Qt does not run `window` on X11: there the button is unknown.
    static std::unique_ptr<XServerWatch> Start(QWidget* window, Listeners listeners);
    ~XServerWatch();
    XServerWatch(const XServerWatch&) = delete;
    XServerWatch& operator=(const XServerWatch&) = delete;

    // Whether the server reports presses over other windows at all.
    bool ReportsButtons() const { return m_leftButton.ReportsButtons(); }
    platform::ButtonState LeftButton() { return m_leftButton.State(); }

private:
    XServerWatch(const platform::XScreen& screen, QWidget* window, Listeners listeners);

    platform::LeftButtonReader m_leftButton;
    platform::CompositorWatch m_compositor;
    std::unique_ptr<XEventTap> m_events;
};
