// SPDX-License-Identifier: MIT
// The X server queries Qt does not offer, on the caller's connection.
#include <cstdlib>
#include <memory>
#include <string>

#include <xcb/xfixes.h>
#include <xcb/xinput.h>

#include "platform/x11.h"
#include "platform/x11_reply.h"

namespace platform {
namespace {

// Screen 0 gives _NET_WM_CM_S0. The 0 passed as only_if_exists makes the server create the atom if
// nobody has used the name yet, so XCB_ATOM_NONE means the request failed, not that no manager
// runs.
xcb_atom_t CompositorSelection(const XScreen& screen) {
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen.number);
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        screen.connection, xcb_intern_atom(screen.connection, 0, static_cast<uint16_t>(name.size()), name.c_str()),
        nullptr));
    return atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}  // namespace

// The geometry reply names the root of the window's screen but not the screen's number, so the
// number is found by matching that root against the connection's setup data.
std::optional<XScreen> XScreenOf(xcb_connection_t* connection, xcb_window_t window) {
    if (connection == nullptr || xcb_connection_has_error(connection)) return std::nullopt;
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry) return std::nullopt;
    int number = 0;
    // The counter moves with the iterator: a root found second in the list gives number 1.
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it), ++number) {
        if (it.data->root == geometry->root) return XScreen{connection, geometry->root, number};
    }
    return std::nullopt;
}

// Waits for the server's answer on each call; LeftButtonReader exists to avoid that wait.
ButtonState LeftButtonState(const XScreen& screen) {
    if (screen.connection == nullptr) return ButtonState::Unknown;
    // The pointer's own mask, after the server's button mapping, says which is left.
    Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(screen.connection, xcb_query_pointer(screen.connection, screen.root), nullptr));
    if (!pointer) return ButtonState::Unknown;
    return (pointer->mask & XCB_BUTTON_MASK_1) != 0 ? ButtonState::Down : ButtonState::Up;
}

// Every early return leaves m_watching false, and State() then asks the server each time.
LeftButtonReader::LeftButtonReader(const XScreen& screen) : m_screen(screen) {
    if (screen.connection == nullptr) return;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(screen.connection, &xcb_input_id);
    if (ext == nullptr || !ext->present) return;
    // Raw events come during other clients' grabs only from version 2.1 on.
    Reply<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(
        screen.connection, xcb_input_xi_query_version(screen.connection, 2, 2), nullptr));
    // 2.0 is turned away, 2.1 and 2.2 pass.
    if (!version || version->major_version < 2 || (version->major_version == 2 && version->minor_version < 1)) {
        return;
    }
    // The request reads mask_len 32-bit words straight after the head, so the bits must directly
    // follow it in memory.
    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
    // The checked request waits for the server's verdict; a null error means the selection was
    // accepted.
    Reply<xcb_generic_error_t> error(xcb_request_check(
        screen.connection, xcb_input_xi_select_events_checked(screen.connection, screen.root, 1, &mask.head)));
    m_xinput = ext->major_opcode;
    m_watching = !error;
}

bool LeftButtonReader::Notice(const xcb_generic_event_t* event) {
    // The 0x7f drops the top bit, which marks events sent by another client. Extension events
    // share the XCB_GE_GENERIC code, so the request code is compared next.
    if (!m_watching || event == nullptr || (event->response_type & 0x7f) != XCB_GE_GENERIC) return false;
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    if (generic->extension != m_xinput) return false;
    // A press or release of any button drops the cached answer, since the raw event is not used to
    // work out the left button's state.
    if (generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS || generic->event_type == XCB_INPUT_RAW_BUTTON_RELEASE) {
        m_known = false;
    }
    return generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS;
}

ButtonState LeftButtonReader::State() {
    // The cache counts only while reports arrive; otherwise nothing would ever clear m_known.
    if (m_watching && m_known) return m_down ? ButtonState::Down : ButtonState::Up;
    const ButtonState state = LeftButtonState(m_screen);
    // Unknown is not cached, so a failed query is tried again on the next call.
    m_known = state != ButtonState::Unknown;
    m_down = state == ButtonState::Down;
    return state;
}

void TakeInputFocus(xcb_connection_t* connection, xcb_window_t window, xcb_timestamp_t time) {
    if (connection == nullptr || window == XCB_WINDOW_NONE) return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, time);
    xcb_flush(connection);
}

bool CompositingManagerRunning(const XScreen& screen) {
    if (screen.connection == nullptr) return false;
    const xcb_atom_t selection = CompositorSelection(screen);
    if (selection == XCB_ATOM_NONE) return false;
    Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        screen.connection, xcb_get_selection_owner(screen.connection, selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

CompositorWatch::CompositorWatch(const XScreen& screen) {
    if (screen.connection == nullptr) return;
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(screen.connection, &xcb_xfixes_id);
    if (xfixes == nullptr || !xfixes->present) return;
    // The version the library was built for, as Qt asks for it on the same connection:
    // a lower one would lower it for Qt too.
    Reply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        screen.connection,
        xcb_xfixes_query_version(screen.connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
    if (!version) return;
    // The atom must be known before the request below, and IsOwnerChange compares against it
    // later.
    m_selection = CompositorSelection(screen);
    if (m_selection == XCB_ATOM_NONE) return;
    // The last two cover a manager that goes away without giving up the selection: its window is
    // destroyed or its connection closes.
    const uint32_t mask = XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE;
    Reply<xcb_generic_error_t> error(xcb_request_check(
        screen.connection,
        xcb_xfixes_select_selection_input_checked(screen.connection, screen.root, m_selection, mask)));
    // The server assigns each extension's first event code at run time, so the code is worked out
    // from the reply.
    m_selectionNotify = static_cast<uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    m_watching = !error;
}

bool CompositorWatch::IsOwnerChange(const xcb_generic_event_t* event) const {
    if (!m_watching || event == nullptr || (event->response_type & 0x7f) != m_selectionNotify) return false;
    // Reports about other selections, such as a clipboard watched on the same connection, carry
    // the same event code, so the selection decides.
    return reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event)->selection == m_selection;
}

}  // namespace platform
