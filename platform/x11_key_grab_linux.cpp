// SPDX-License-Identifier: MIT
// The key grab of x11.h.
#include <array>

#include "platform/x11.h"
#include "platform/x11_reply.h"

namespace platform {
namespace {
constexpr uint32_t kNumLockKeysym = 0xff7f;
constexpr uint16_t kModifierMasks = 0xff;

// The first key code whose symbols include `keysym`.
std::optional<xcb_keycode_t> KeycodeOf(xcb_connection_t* connection, uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Reply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count)), nullptr));
    if (!mapping || mapping->keysyms_per_keycode == 0) return std::nullopt;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKey = mapping->keysyms_per_keycode;
    const int total = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    for (int i = 0; i < total; ++i) {
        if (symbols[i] == keysym) return static_cast<xcb_keycode_t>(setup->min_keycode + i / perKey);
    }
    return std::nullopt;
}

// The modifier that Num Lock sets (Mod2 on most keyboards), or 0.
uint16_t NumLockMask(xcb_connection_t* connection) {
    const std::optional<xcb_keycode_t> numLock = KeycodeOf(connection, kNumLockKeysym);
    if (!numLock) return 0;
    Reply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (!mapping) return 0;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int k = 0; k < perModifier; ++k) {
            if (codes[modifier * perModifier + k] == *numLock) return static_cast<uint16_t>(1u << modifier);
        }
    }
    return 0;
}

uint8_t EventType(const xcb_generic_event_t* event) { return event->response_type & 0x7f; }
}  // namespace

KeyGrab::KeyGrab(xcb_connection_t* connection, uint32_t keysym, uint16_t modifiers)
    : m_connection(connection), m_modifiers(modifiers) {
    if (connection == nullptr || xcb_connection_has_error(connection)) return;
    const std::optional<xcb_keycode_t> keycode = KeycodeOf(connection, keysym);
    if (!keycode) return;
    m_keycode = *keycode;
    m_ignored = static_cast<uint16_t>(XCB_MOD_MASK_LOCK | NumLockMask(connection));
    m_result = Result::Held;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it)) {
        m_roots.push_back(it.data->root);
        for (const uint16_t lock : LockStates()) {
            // Checked, so a combination another client holds comes back as an error here
            // instead of going to the connection's event queue.
            Reply<xcb_generic_error_t> error(xcb_request_check(
                connection, xcb_grab_key_checked(connection, 1, it.data->root, static_cast<uint16_t>(modifiers | lock),
                                                 m_keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
            if (error) m_result = Result::Taken;
        }
    }
    // Half a combination would take some of another program's presses.
    if (m_result == Result::Taken) Release();
}

KeyGrab::~KeyGrab() {
    if (m_result == Result::Held) Release();
}

void KeyGrab::Release() {
    if (xcb_connection_has_error(m_connection)) return;
    for (const xcb_window_t root : m_roots) {
        for (const uint16_t lock : LockStates()) {
            xcb_ungrab_key(m_connection, m_keycode, root, static_cast<uint16_t>(m_modifiers | lock));
        }
    }
    xcb_flush(m_connection);
}

std::array<uint16_t, 4> KeyGrab::LockStates() const {
    return {0, XCB_MOD_MASK_LOCK, static_cast<uint16_t>(m_ignored & ~XCB_MOD_MASK_LOCK), m_ignored};
}

bool KeyGrab::IsOwnKeyEvent(const xcb_generic_event_t* event) const {
    if (m_result != Result::Held || event == nullptr) return false;
    const uint8_t type = EventType(event);
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    return key->detail == m_keycode && (key->state & kModifierMasks & ~m_ignored) == m_modifiers;
}

bool KeyGrab::IsPress(const xcb_generic_event_t* event) const {
    return IsOwnKeyEvent(event) && EventType(event) == XCB_KEY_PRESS;
}

}  // namespace platform
