// SPDX-License-Identifier: MIT
#include "desktop/window_session.h"

WindowSession DescribeWindowSession(std::string_view qtPlatform, const SessionEnvironment& env) {
    WindowSession session;
    session.nativeWayland = qtPlatform.starts_with("wayland");
    const bool xwayland = qtPlatform == "xcb" && IsWaylandSession(env);
    session.holdUnseen = session.nativeWayland || xwayland;
    session.panelsInCloudWindow = session.nativeWayland || xwayland;
    return session;
}

std::string UnavailableNotice(const WindowSession& session) {
    if (!session.holdUnseen) return {};
    const std::string what = session.nativeWayland
                                 ? "the cloud cannot place itself, stay above other windows or see the left button "
                                   "held elsewhere"
                                 : "the left button held over other programs' windows cannot be seen";
    return "TavroHelper: on Wayland " + what +
           ", so the cloud hides itself only while its tray icon is shown; start TavroHelper again or use the tray "
           "icon to bring it back.\n";
}
