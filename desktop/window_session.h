// SPDX-License-Identifier: MIT
// What the desktop session lets the helper do with its windows, from the Qt platform it
// runs on and the session's environment. No Qt here.
#pragma once

#include <string>
#include <string_view>

#include "env/session_platform.h"

struct WindowSession {
    // Running as a native Wayland client: no ordinary window places itself or stays on top,
    // and none sees the pointer outside its own windows.
    bool nativeWayland = false;
    // Natively, the cloud is a layer surface of the compositor (the compositor offers the
    // layer shell): it places itself and stays above the windows, but the compositor does
    // not move it for a drag.
    bool layerSurface = false;
    // The left button held over other programs' windows cannot be seen: natively, or on
    // XWayland, whose X server sees no presses over native Wayland windows.
    bool holdUnseen = false;
    // The search panel and the tool strip are drawn inside the cloud's own window, as
    // the compositor would otherwise place each top-level window on its own (under
    // Wayland, XWayland included).
    bool panelsInCloudWindow = false;
};

// `cloudIsLayerSurface`: the cloud was made a layer surface.
WindowSession DescribeWindowSession(std::string_view qtPlatform, const SessionEnvironment& env,
                                    bool cloudIsLayerSurface);

// The one line said on standard error about what is unavailable; empty when all is. It
// names only the ways back to the cloud that the session has: the tray icon only where
// there is a tray.
std::string UnavailableNotice(const WindowSession& session, bool trayAvailable);

// The line said when a tray comes up after a start whose notice found none.
std::string LateTrayNotice();
