// SPDX-License-Identifier: MIT
// The X server queries Qt does not offer, asked on a connection the caller has (Qt's
// own, so that its -display option and its screen hold here too). No Qt here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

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

// A key combination held for the whole X session: a passive grab of one key with its
// modifiers on every screen's root window, with Caps Lock and Num Lock either way, so its
// presses come to this connection whichever window has the keyboard. Let go when
// destroyed. Only one client may hold a combination.
class KeyGrab {
public:
    enum class Result {
        Held,
        Taken,     // another client holds it (or a part of it)
        NoSuchKey  // no key of the keyboard gives that key symbol
    };
    // `keysym` an X key symbol, `modifiers` a mask of XCB_MOD_MASK_SHIFT, _CONTROL, _1 (Alt), _4 (Super).
    KeyGrab(xcb_connection_t* connection, uint32_t keysym, uint16_t modifiers);
    ~KeyGrab();
    KeyGrab(const KeyGrab&) = delete;
    KeyGrab& operator=(const KeyGrab&) = delete;

    Result Outcome() const { return m_result; }
    // A press of the combination while held.
    bool IsPress(const xcb_generic_event_t* event) const;
    // A press or release of its key while held, which no window of ours asked for.
    bool IsOwnKeyEvent(const xcb_generic_event_t* event) const;

private:
    void Release();
    // Caps Lock and Num Lock, each on or off.
    std::array<uint16_t, 4> LockStates() const;

    xcb_connection_t* m_connection;
    Result m_result = Result::NoSuchKey;
    xcb_keycode_t m_keycode = 0;
    uint16_t m_modifiers = 0;
    uint16_t m_ignored = 0;  // Caps Lock and Num Lock
    std::vector<xcb_window_t> m_roots;
};

}  // namespace platform
