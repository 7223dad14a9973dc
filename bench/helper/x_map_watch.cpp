// SPDX-License-Identifier: MIT
// Watches the X server for top-level windows of one name being mapped and unmapped, so
// that a start-up time does not depend on how often a script polls. Prints "ready" once
// it listens, then a line per event: "map <time>" or "unmap <time>", the time in
// seconds since the epoch with microseconds, as bash's $EPOCHREALTIME gives it.
// Usage: helper_map_watch NAME. Ends when the X connection does.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>

#include <xcb/xcb.h>

namespace {

xcb_atom_t InternAtom(xcb_connection_t* c, const std::string& name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = r != nullptr ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return atom;
}

std::string TextProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    if (r == nullptr) return {};
    std::string text(static_cast<const char*>(xcb_get_property_value(r)),
                     static_cast<size_t>(xcb_get_property_value_length(r)));
    std::free(r);
    return text;
}

void PrintEvent(const char* what, const timespec& at) {
    std::printf("%s %lld.%06ld\n", what, static_cast<long long>(at.tv_sec), at.tv_nsec / 1000);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW-NAME\n", argv[0]);
        return 2;
    }
    const std::string wanted = argv[1];
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t netWmName = InternAtom(c, "_NET_WM_NAME");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t* e =
            xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask))) {
        std::fprintf(stderr, "cannot watch the root window (error %d)\n", e->error_code);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    std::set<xcb_window_t> matched;
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        timespec at{};
        clock_gettime(CLOCK_REALTIME, &at);
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY) {
            const xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            if (TextProperty(c, w, netWmName) == wanted || TextProperty(c, w, XCB_ATOM_WM_NAME) == wanted) {
                matched.insert(w);
                PrintEvent("map", at);
            }
        } else if (type == XCB_UNMAP_NOTIFY) {
            if (matched.count(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window) != 0) {
                PrintEvent("unmap", at);
            }
        }
        std::free(event);
    }
    xcb_disconnect(c);
    return 0;
}
