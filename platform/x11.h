// SPDX-License-Identifier: MIT
// The X server queries Qt does not offer, asked on a connection the caller has (Qt's
// own, so that its -display option and its screen hold here too). No Qt here.
#pragma once

#include <cstdint>
#include <optional>

#include <xcb/xcb.h>

namespace platform {

// The X screen a window lives on.
struct XScreen {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    int number = 0;
};

// The screen of `window`; nothing when the server does not answer.
std::optional<XScreen> XScreenOf(xcb_connection_t* connection, xcb_window_t window);

// State of the left pointer button as the X server sees it, also over other programs'
// windows. Unknown where there is no X server to ask.
enum class ButtonState { Up, Down, Unknown };
ButtonState LeftButtonState(const XScreen& screen);

// LeftButtonState without a round trip while nothing changed: the server reports raw
// button presses and releases of every pointer on the connection (wherever they happen,
// during other clients' grabs too), and the state is asked again only after one. Without
// such reports every call asks.
class LeftButtonReader {
public:
    explicit LeftButtonReader(const XScreen& screen);
    // To be shown every event read from the connection. True for a button press.
    bool Notice(const xcb_generic_event_t* event);
    // Whether the server reports button events; without them a press goes unseen
    // until State() is asked.
    bool ReportsButtons() const { return m_watching; }
    ButtonState State();

private:
    XScreen m_screen;
    uint8_t m_xinput = 0;  // the input extension's request code, which its events carry
    bool m_watching = false;
    bool m_known = false;  // m_down holds the answer since the last button event
    bool m_down = false;
};

// Gives `window` the keyboard, as a client may when the user pressed a button on it at
// `time` (the press's server time): for a window that the window manager is told takes
// no focus of its own, which only its client can then give it.
void TakeInputFocus(xcb_connection_t* connection, xcb_window_t window, xcb_timestamp_t time);

// Whether a compositing manager owns _NET_WM_CM_S<screen>.
bool CompositingManagerRunning(const XScreen& screen);

// Asks the server to report every change of the _NET_WM_CM_S<screen> owner (a
// compositing manager starting or stopping) on the connection, and tells those
// reports among the events read from it.
class CompositorWatch {
public:
    explicit CompositorWatch(const XScreen& screen);
    // False when the server cannot report owner changes.
    bool IsWatching() const { return m_watching; }
    bool IsOwnerChange(const xcb_generic_event_t* event) const;

private:
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    uint8_t m_selectionNotify = 0;  // the event code of the owner reports
    bool m_watching = false;
};

}  // namespace platform
