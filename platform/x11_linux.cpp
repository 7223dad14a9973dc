// The X server queries Qt does not offer, on one connection of our own.
#include <cstdlib>
#include <mutex>
#include <string>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include "platform/platform.h"

namespace platform {
namespace {

struct XConnection {
    xcb_connection_t* conn = nullptr;
    xcb_screen_t* screen = nullptr;
    int screenNumber = 0;

    // The left button's state is asked ten times a second while the helper hides. Raw
    // button events say when any button may have changed; between them the last answer
    // stands, so an idle desktop costs no round trip. Without the input extension every
    // call asks.
    std::mutex buttonMutex;
    bool buttonEventsTried = false;
    bool buttonEventsSelected = false;
    bool buttonStateKnown = false;
    bool leftDown = false;
};

XConnection* GetXConnection() {
    static std::once_flag once;
    static XConnection x;
    std::call_once(once, [] {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || display[0] == '\0') return;
        int n = 0;
        xcb_connection_t* c = xcb_connect(display, &n);
        if (c == nullptr || xcb_connection_has_error(c)) {
            if (c) xcb_disconnect(c);
            return;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < n && it.rem; ++i) xcb_screen_next(&it);
        if (!it.rem) {
            xcb_disconnect(c);
            return;
        }
        x.conn = c;
        x.screen = it.data;
        x.screenNumber = n;
    });
    return x.conn ? &x : nullptr;
}

// Asks for raw button presses and releases of every pointer, wherever they happen.
// From version 2.1 on they come even while another client grabs the pointer.
bool SelectRawButtonEvents(const XConnection& x) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(x.conn, &xcb_input_id);
    if (ext == nullptr || !ext->present) return false;
    xcb_input_xi_query_version_reply_t* version =
        xcb_input_xi_query_version_reply(x.conn, xcb_input_xi_query_version(x.conn, 2, 2), nullptr);
    if (version == nullptr) return false;
    const bool rawDuringGrabs =
        version->major_version > 2 || (version->major_version == 2 && version->minor_version >= 1);
    std::free(version);
    if (!rawDuringGrabs) return false;
    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
    xcb_generic_error_t* error =
        xcb_request_check(x.conn, xcb_input_xi_select_events_checked(x.conn, x.screen->root, 1, &mask.head));
    if (error != nullptr) {
        std::free(error);
        return false;
    }
    return true;
}

// Whether an event came since the last call; all that is queued is read.
bool DrainEvents(const XConnection& x) {
    bool any = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(x.conn)) {
        any = true;
        std::free(event);
    }
    return any;
}

}  // namespace

ButtonState LeftButtonState() {
    XConnection* x = GetXConnection();
    if (x == nullptr) return ButtonState::Unknown;
    std::lock_guard<std::mutex> lock(x->buttonMutex);
    if (!x->buttonEventsTried) {
        x->buttonEventsTried = true;
        x->buttonEventsSelected = SelectRawButtonEvents(*x);
    }
    const bool changed = DrainEvents(*x);
    if (x->buttonEventsSelected && x->buttonStateKnown && !changed) {
        return x->leftDown ? ButtonState::Down : ButtonState::Up;
    }
    // The pointer's own mask, after the server's button mapping, says which is left.
    xcb_query_pointer_reply_t* r =
        xcb_query_pointer_reply(x->conn, xcb_query_pointer(x->conn, x->screen->root), nullptr);
    x->buttonStateKnown = r != nullptr;
    if (r == nullptr) return ButtonState::Unknown;
    x->leftDown = (r->mask & XCB_BUTTON_MASK_1) != 0;
    std::free(r);
    return x->leftDown ? ButtonState::Down : ButtonState::Up;
}

bool CompositingManagerRunning() {
    XConnection* x = GetXConnection();
    if (x == nullptr) return false;
    std::string name = "_NET_WM_CM_S" + std::to_string(x->screenNumber);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        x->conn, xcb_intern_atom(x->conn, 1, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
    if (atom == nullptr) return false;
    xcb_atom_t a = atom->atom;
    std::free(atom);
    if (a == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(x->conn, xcb_get_selection_owner(x->conn, a), nullptr);
    if (owner == nullptr) return false;
    bool running = owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return running;
}

}  // namespace platform
