// SPDX-License-Identifier: MIT
#include "desktop/window_session.h"

WindowSession DescribeWindowSession(std::string_view qtPlatform, const SessionEnvironment& env) {
    WindowSession session;
    session.nativeWayland = qtPlatform.starts_with("wayland");
    const bool waylandSession = env.sessionType == "wayland" || !env.waylandDisplay.empty();
    session.panelsInCloudWindow = session.nativeWayland || (qtPlatform == "xcb" && waylandSession);
    return session;
}

std::string UnavailableNotice(const WindowSession& session, bool trayAvailable) {
    if (!session.nativeWayland) return {};
    return std::string(
               "TavroHelper: on Wayland the cloud cannot place itself, stay above other windows or see the "
               "left button held elsewhere, so it does not hide itself; start TavroHelper again ") +
           (trayAvailable ? "or use its tray icon " : "") + "to bring it back.\n";
}
