// SPDX-License-Identifier: MIT
// A pointer for tests in a headless wlroots compositor (sway), which has no input device:
// virtual_pointer STEP... with the steps
//   move X Y     to that point of the first output (1920 x 1080 unless WIDTH and HEIGHT say)
//   press | release | click    the left button; rclick the right one
//   wait MS      keep the pointer there, the events flowing
// The pointer goes away when the program ends.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {
struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}
void OnGlobalRemoved(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kListener = {OnGlobal, OnGlobalRemoved};

uint32_t Now() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int Extent(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

int Fail(const char* why) {
    std::fprintf(stderr, "virtual_pointer: %s\n", why);
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return Fail("no Wayland display");
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kListener, &globals);
    wl_display_roundtrip(display);
    if (globals.manager == nullptr) return Fail("the compositor makes no virtual pointers");
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    // The seat gains a pointer; its clients make theirs before the first motion.
    wl_display_roundtrip(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int width = Extent("WIDTH", 1920), height = Extent("HEIGHT", 1080);
    const auto button = [&](bool down, uint32_t which = BTN_LEFT) {
        zwlr_virtual_pointer_v1_button(pointer, Now(), which,
                                       down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
        zwlr_virtual_pointer_v1_frame(pointer);
    };
    for (int i = 1; i < argc; ++i) {
        const std::string step = argv[i];
        if (step == "move" && i + 2 < argc) {
            const int x = std::atoi(argv[++i]), y = std::atoi(argv[++i]);
            zwlr_virtual_pointer_v1_motion_absolute(pointer, Now(), static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                                    static_cast<uint32_t>(width), static_cast<uint32_t>(height));
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (step == "press" || step == "release") {
            button(step == "press");
        } else if (step == "click" || step == "rclick") {
            const uint32_t which = step == "click" ? BTN_LEFT : BTN_RIGHT;
            button(true, which);
            wl_display_roundtrip(display);
            button(false, which);
        } else if (step == "wait" && i + 1 < argc) {
            wl_display_roundtrip(display);
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[++i])));
        } else {
            return Fail(("no such step: " + step).c_str());
        }
        wl_display_roundtrip(display);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
