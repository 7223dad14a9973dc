// SPDX-License-Identifier: MIT
// Which Qt platform the helper asks for. Wayland lets no client place its own
// windows, stay on top or see the pointer, so under a Wayland session the helper
// runs on XWayland when it can. No Qt here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SessionEnvironment {
    std::string_view sessionType;     // XDG_SESSION_TYPE
    std::string_view waylandDisplay;  // WAYLAND_DISPLAY
    std::string_view display;         // DISPLAY
    std::string_view qpaPlatform;     // QT_QPA_PLATFORM

    static SessionEnvironment FromProcess();
};

// A Wayland session: XDG_SESSION_TYPE=wayland or WAYLAND_DISPLAY set. Its X server, if
// any, is XWayland, which sees nothing of the native Wayland windows.
bool IsWaylandSession(const SessionEnvironment& env);

// Under Wayland, with an X display at hand and no platform chosen by the user.
bool ShouldAskForXcb(const SessionEnvironment& env);

// Whether the command line chooses Qt's platform or display itself (-platform, -display).
bool ChoosesPlatform(const std::vector<std::string>& args);

// Whether Qt, given these arguments (the application object's own, see QtArguments), will
// try its Wayland platform first: the platform chosen on the command line or in
// QT_QPA_PLATFORM is Wayland's, or none is chosen in a Wayland session.
bool MayRunOnWayland(const SessionEnvironment& env, const std::vector<std::string>& qtArguments);

// Why no window could be shown, or empty when there is a display to try (or the user
// chose the platform, whose own failure Qt reports).
std::string_view MissingDisplayReason(const SessionEnvironment& env, const std::vector<std::string>& args);

// The arguments handed to the application object: the process's own, with
// "-platform xcb" added when ShouldAskForXcb. The choice travels on the command line,
// not in the environment, so that started programs inherit the session as it was.
class QtArguments {
public:
    QtArguments(int argc, char** argv, const SessionEnvironment& env);
    QtArguments(const QtArguments&) = delete;
    QtArguments& operator=(const QtArguments&) = delete;

    // Qt keeps both for the application's life.
    int& Argc() { return m_argc; }
    char** Argv() { return m_pointers.data(); }
    const std::vector<std::string>& Arguments() const { return m_args; }

private:
    std::vector<std::string> m_args;
    std::vector<char*> m_pointers;  // into m_args, then a null
    int m_argc = 0;
};
