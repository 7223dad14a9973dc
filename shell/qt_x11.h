// SPDX-License-Identifier: MIT
// The X server behind Qt, on Qt's own connection: nothing where Qt does not run on
// X11 (Wayland, offscreen).
#pragma once

#include <functional>
#include <optional>

#include <QAbstractNativeEventFilter>

#include "platform/x11.h"

class QWidget;

// The X screen of `window` (its native window is made when missing).
std::optional<platform::XScreen> QtXScreenOf(QWidget* window);

// Shows `onEvent` every event Qt reads from its X connection, on the user-interface
// thread, while the tap lives. Qt goes on handling each event as usual.
class XEventTap : public QAbstractNativeEventFilter {
public:
    explicit XEventTap(std::function<void(const xcb_generic_event_t*)> onEvent);
    ~XEventTap() override;
    XEventTap(const XEventTap&) = delete;
    XEventTap& operator=(const XEventTap&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void(const xcb_generic_event_t*)> m_onEvent;
};
