// SPDX-License-Identifier: MIT
#include "platform/wayland_layer.h"

#include <algorithm>
#include <cstring>

#include <wayland-client.h>

#include "relative-pointer-unstable-v1-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

namespace platform {
namespace {

// The highest version whose requests and events this side knows.
constexpr uint32_t kLayerShellVersion = 4;
// Round trips to wait for an answer that one round trip brings from a compositor that works.
constexpr int kAnswerTries = 3;

struct FoundShell {
    wl_registry* registry = nullptr;
    uint32_t name = 0;
    uint32_t version = 0;
    uint32_t relativePointers = 0;  // the name of that global
};

void OnGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
    auto* found = static_cast<FoundShell*>(data);
    if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
        found->name = name;
        found->version = version;
    } else if (std::strcmp(interface, zwp_relative_pointer_manager_v1_interface.name) == 0) {
        found->relativePointers = name;
    }
}

void OnGlobalRemoved(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemoved};

}  // namespace

bool CompositorOffersLayerShell() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return false;
    FoundShell found;
    found.registry = wl_display_get_registry(display);
    wl_registry_add_listener(found.registry, &kRegistryListener, &found);
    const bool offered = wl_display_roundtrip(display) >= 0 && found.name != 0;
    wl_registry_destroy(found.registry);
    wl_display_disconnect(display);
    return offered;
}

LayerShell::LayerShell(wl_display* display, wl_event_queue* queue, wl_proxy* wrapper)
    : m_display(display), m_queue(queue), m_wrapper(wrapper) {}

std::unique_ptr<LayerShell> LayerShell::Bind(wl_display* display) {
    if (display == nullptr) return nullptr;
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_proxy*>(wl_proxy_create_wrapper(display));
    if (queue == nullptr || wrapper == nullptr) {
        if (wrapper != nullptr) wl_proxy_wrapper_destroy(wrapper);
        if (queue != nullptr) wl_event_queue_destroy(queue);
        return nullptr;
    }
    wl_proxy_set_queue(wrapper, queue);
    std::unique_ptr<LayerShell> shell(new LayerShell(display, queue, wrapper));

    FoundShell found;
    found.registry = wl_display_get_registry(reinterpret_cast<wl_display*>(wrapper));
    wl_registry_add_listener(found.registry, &kRegistryListener, &found);
    const bool answered = wl_display_roundtrip_queue(display, queue) >= 0;
    if (answered && found.name != 0) {
        shell->m_version = std::min(found.version, kLayerShellVersion);
        shell->m_shell = static_cast<zwlr_layer_shell_v1*>(
            wl_registry_bind(found.registry, found.name, &zwlr_layer_shell_v1_interface, shell->m_version));
        if (found.relativePointers != 0) {
            shell->m_relativePointers = static_cast<zwp_relative_pointer_manager_v1*>(
                wl_registry_bind(found.registry, found.relativePointers, &zwp_relative_pointer_manager_v1_interface, 1));
        }
    }
    wl_registry_destroy(found.registry);
    if (shell->m_shell == nullptr) return nullptr;
    return shell;
}

LayerShell::~LayerShell() {
    if (m_relativePointers != nullptr) zwp_relative_pointer_manager_v1_destroy(m_relativePointers);
    if (m_shell != nullptr) {
        if (m_version >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION) {
            zwlr_layer_shell_v1_destroy(m_shell);
        } else {
            wl_proxy_destroy(reinterpret_cast<wl_proxy*>(m_shell));
        }
    }
    wl_proxy_wrapper_destroy(m_wrapper);
    wl_event_queue_destroy(m_queue);
}

LayerSurface::LayerSurface(wl_surface* surface, zwlr_layer_surface_v1* layer, const LayerPlace& place,
                           bool keyboardOnClick, std::function<void()> closed)
    : m_surface(surface), m_layer(layer), m_place(place), m_closed(std::move(closed)), m_keyboardOnClick(keyboardOnClick) {}

std::unique_ptr<LayerSurface> LayerSurface::Create(LayerShell& shell, wl_surface* surface, wl_output* output,
                                                   LayerLevel level, const LayerPlace& place, const std::string& purpose,
                                                   std::function<void()> closed) {
    if (surface == nullptr) return nullptr;
    zwlr_layer_surface_v1* layer = zwlr_layer_shell_v1_get_layer_surface(
        shell.m_shell, surface, output,
        level == LayerLevel::Overlay ? ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY : ZWLR_LAYER_SHELL_V1_LAYER_TOP,
        purpose.c_str());
    if (layer == nullptr) return nullptr;
    std::unique_ptr<LayerSurface> made(
        new LayerSurface(surface, layer, place, shell.GivesKeyboardOnClick(), std::move(closed)));
    static const zwlr_layer_surface_v1_listener listener = {&LayerSurface::OnConfigure, &LayerSurface::OnClosed};
    zwlr_layer_surface_v1_add_listener(layer, &listener, made.get());
    zwlr_layer_surface_v1_set_anchor(layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_keyboard_interactivity(layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    made->Send(place);
    // The first commit, without a buffer, asks for the first configure.
    wl_surface_commit(surface);
    for (int i = 0; i < kAnswerTries && !made->m_configured; ++i) {
        if (wl_display_roundtrip_queue(shell.m_display, shell.m_queue) < 0) break;
    }
    if (!made->m_configured) return nullptr;
    // From now on its events (a later configure, the close) come with the owner's own.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(layer), nullptr);
    return made;
}

LayerSurface::~LayerSurface() { zwlr_layer_surface_v1_destroy(m_layer); }

void LayerSurface::Send(const LayerPlace& place) {
    m_place = place;
    zwlr_layer_surface_v1_set_size(m_layer, static_cast<uint32_t>(std::max(place.width, 1)),
                                   static_cast<uint32_t>(std::max(place.height, 1)));
    zwlr_layer_surface_v1_set_margin(m_layer, place.top, place.right, 0, 0);
}

void LayerSurface::Place(const LayerPlace& place) {
    if (place == m_place) return;
    Send(place);
    wl_surface_commit(m_surface);
}

void LayerSurface::SetKeyboard(LayerKeyboard keyboard) {
    if (keyboard == m_keyboard) return;
    m_keyboard = keyboard;
    const bool onClick = keyboard == LayerKeyboard::OnClick && m_keyboardOnClick;
    zwlr_layer_surface_v1_set_keyboard_interactivity(m_layer, onClick
                                                                  ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND
                                                                  : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    wl_surface_commit(m_surface);
}

void LayerSurface::OnConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t, uint32_t) {
    // The size asked for is the picture's own; the compositor's answer never changes it.
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    static_cast<LayerSurface*>(data)->m_configured = true;
}

void LayerSurface::OnClosed(void* data, zwlr_layer_surface_v1*) {
    auto* self = static_cast<LayerSurface*>(data);
    if (self->m_closed) self->m_closed();
}

PointerMotion::PointerMotion(zwp_relative_pointer_v1* relative, std::function<void(double, double)> moved)
    : m_relative(relative), m_moved(std::move(moved)) {}

std::unique_ptr<PointerMotion> PointerMotion::Follow(LayerShell& shell, wl_pointer* pointer,
                                                     std::function<void(double, double)> moved) {
    if (shell.m_relativePointers == nullptr || pointer == nullptr) return nullptr;
    zwp_relative_pointer_v1* relative =
        zwp_relative_pointer_manager_v1_get_relative_pointer(shell.m_relativePointers, pointer);
    if (relative == nullptr) return nullptr;
    // Its movements come with the owner's own events.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(relative), nullptr);
    std::unique_ptr<PointerMotion> made(new PointerMotion(relative, std::move(moved)));
    static const zwp_relative_pointer_v1_listener listener = {&PointerMotion::OnMotion};
    zwp_relative_pointer_v1_add_listener(relative, &listener, made.get());
    return made;
}

PointerMotion::~PointerMotion() { zwp_relative_pointer_v1_destroy(m_relative); }

void PointerMotion::OnMotion(void* data, zwp_relative_pointer_v1*, uint32_t, uint32_t, int32_t dx, int32_t dy, int32_t,
                             int32_t) {
    auto* self = static_cast<PointerMotion*>(data);
    self->m_moved(wl_fixed_to_double(dx), wl_fixed_to_double(dy));
}

}  // namespace platform
