// SPDX-License-Identifier: MIT
// The compositor's layer shell (the wlr layer-shell protocol), on a Wayland connection the
// caller has: Qt's, so that the surfaces of its windows can be given the layer role. What
// this asks of the compositor goes on a queue of its own, so that waiting for an answer
// never runs the caller's handlers. No Qt here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct wl_display;
struct wl_event_queue;
struct wl_output;
struct wl_pointer;
struct wl_proxy;
struct wl_surface;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
struct zwp_relative_pointer_manager_v1;
struct zwp_relative_pointer_v1;

namespace platform {

// Whether the compositor the process would connect to (WAYLAND_DISPLAY, else its default)
// offers the layer shell: asked on a connection of its own, closed again.
bool CompositorOffersLayerShell();

// Where a layer surface stands on its output: its size, and its distances from the
// output's top and right edges, to which it is anchored.
struct LayerPlace {
    int width = 0;
    int height = 0;
    int top = 0;
    int right = 0;
    bool operator==(const LayerPlace&) const = default;
};

// Whether the compositor gives the surface the keyboard: never, or when the user clicks it.
enum class LayerKeyboard { None, OnClick };

// The two layers above the windows: top stays under a full-screen window, overlay above it.
enum class LayerLevel { Top, Overlay };

class LayerShell {
public:
    // Nothing when the compositor does not offer the layer shell or does not answer.
    static std::unique_ptr<LayerShell> Bind(wl_display* display);
    ~LayerShell();
    LayerShell(const LayerShell&) = delete;
    LayerShell& operator=(const LayerShell&) = delete;

    // The keyboard on a click needs version 4; before it a layer surface has it never or always.
    bool GivesKeyboardOnClick() const { return m_version >= 4; }

private:
    friend class LayerSurface;
    friend class PointerMotion;
    LayerShell(wl_display* display, wl_event_queue* queue, wl_proxy* wrapper);

    wl_display* m_display;
    wl_event_queue* m_queue;
    wl_proxy* m_wrapper;  // the display, its requests on m_queue
    zwlr_layer_shell_v1* m_shell = nullptr;
    uint32_t m_version = 0;
    // The pointer's own movements (the relative-pointer protocol), where offered.
    zwp_relative_pointer_manager_v1* m_relativePointers = nullptr;
};

// One surface in a layer above the windows: the compositor never tiles or stacks it among them.
class LayerSurface {
public:
    // Gives `surface`, which has neither a role nor a buffer yet, the layer role in `level` on
    // `output` (null: the compositor's choice) at `place`, and waits for the compositor's
    // first configure, which it acknowledges: a buffer may be attached once this returns.
    // Nothing when the compositor does not answer. `closed` is called, from the caller's
    // own dispatch of its connection, when the compositor takes the surface off the screen
    // for good (its output went away).
    static std::unique_ptr<LayerSurface> Create(LayerShell& shell, wl_surface* surface, wl_output* output,
                                                LayerLevel level, const LayerPlace& place, const std::string& purpose,
                                                std::function<void()> closed);
    // Destroys the role object; the surface itself stays its owner's.
    ~LayerSurface();
    LayerSurface(const LayerSurface&) = delete;
    LayerSurface& operator=(const LayerSurface&) = delete;

    // Moves or resizes it: committed at once, with whatever else the surface has pending.
    void Place(const LayerPlace& place);
    // The same for whether the compositor gives it the keyboard (the start's is never: some
    // compositors give a surface that takes it on a click the keyboard as it maps, or as it asks).
    void SetKeyboard(LayerKeyboard keyboard);
    const LayerPlace& Where() const { return m_place; }

private:
    LayerSurface(wl_surface* surface, zwlr_layer_surface_v1* layer, const LayerPlace& place, bool keyboardOnClick,
                 std::function<void()> closed);
    static void OnConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width,
                            uint32_t height);
    static void OnClosed(void* data, zwlr_layer_surface_v1* layer);
    void Send(const LayerPlace& place);

    wl_surface* m_surface;
    zwlr_layer_surface_v1* m_layer;
    LayerPlace m_place;
    std::function<void()> m_closed;
    bool m_keyboardOnClick;  // the compositor knows the keyboard on a click
    LayerKeyboard m_keyboard = LayerKeyboard::None;
    bool m_configured = false;
};

// The pointer's own movements, in surface pixels, wherever the surface under it has been
// moved meanwhile: a layer surface is moved by its client, and what the compositor says of
// the pointer's place on it during a drag is measured from where the surface stood at some
// moment of its choosing.
class PointerMotion {
public:
    // Nothing when the compositor does not tell them (no relative-pointer protocol) or
    // `pointer` is null. `moved` is called from the caller's own dispatch of its connection.
    static std::unique_ptr<PointerMotion> Follow(LayerShell& shell, wl_pointer* pointer,
                                                 std::function<void(double dx, double dy)> moved);
    ~PointerMotion();
    PointerMotion(const PointerMotion&) = delete;
    PointerMotion& operator=(const PointerMotion&) = delete;

private:
    PointerMotion(zwp_relative_pointer_v1* relative, std::function<void(double, double)> moved);
    static void OnMotion(void* data, zwp_relative_pointer_v1*, uint32_t, uint32_t, int32_t dx, int32_t dy, int32_t,
                         int32_t);

    zwp_relative_pointer_v1* m_relative;
    std::function<void(double, double)> m_moved;
};

}  // namespace platform
