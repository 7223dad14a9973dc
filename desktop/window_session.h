// SPDX-License-Identifier: MIT
// What the desktop session lets the helper do with its windows, from the Qt platform it
// runs on and the session's environment. No Qt here.
#pragma once

#include <string>
#include <string_view>

#include "env/session_platform.h"

struct WindowSession {
    // Running as a native Wayland client: no window places itself, stays on top or
    // sees the pointer outside its own windows.
    bool nativeWayland = false;
    // The left button held over other programs' windows cannot be seen: natively, or on
    // XWayland, whose X server sees no presses over native Wayland windows.
    bool holdUnseen = false;
    // The search panel and the tool strip are drawn inside the cloud's own window, as
    // the compositor would otherwise place each top-level window on its own (under
    // Wayland, XWayland included).
    bool panelsInCloudWindow = false;
};

WindowSession DescribeWindowSession(std::string_view qtPlatform, const SessionEnvironment& env);

// The one line said on standard error about what is unavailable; empty when all is. It
// names only the ways back to the cloud that the session has: the tray icon only where
// there is a tray.
std::string UnavailableNotice(const WindowSession& session, bool trayAvailable);
