// Which Qt platform the helper asks for. Wayland lets no client place its own
// windows, stay on top or see the pointer, so under a Wayland session the helper
// runs on XWayland when it can. No Qt here.
#pragma once

#include <string_view>

struct SessionEnvironment {
    std::string_view sessionType;     // XDG_SESSION_TYPE
    std::string_view waylandDisplay;  // WAYLAND_DISPLAY
    std::string_view display;         // DISPLAY
    std::string_view qpaPlatform;     // QT_QPA_PLATFORM

    static SessionEnvironment FromProcess();
};

// Under Wayland, with an X display at hand and no platform chosen by the user.
bool ShouldAskForXcb(const SessionEnvironment& env);

// Sets QT_QPA_PLATFORM=xcb when ShouldAskForXcb; call before the application object.
void AskForXcbUnderWayland();
