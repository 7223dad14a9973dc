// SPDX-License-Identifier: MIT
#include "desktop/window_session.h"

WindowSession DescribeWindowSession(std::string_view qtPlatform, const SessionEnvironment& env,
                                    bool cloudIsLayerSurface) {
    WindowSession session;
    session.nativeWayland = qtPlatform.starts_with("wayland");
    session.layerSurface = session.nativeWayland && cloudIsLayerSurface;
    const bool xwayland = qtPlatform == "xcb" && IsWaylandSession(env);
    session.holdUnseen = session.nativeWayland || xwayland;
    session.panelsInCloudWindow = session.nativeWayland || xwayland;
    return session;
}

std::string UnavailableNotice(const WindowSession& session, bool trayAvailable) {
    if (!session.holdUnseen) return {};
    // A layer surface places itself and stays above; the held button stays unseen.
    const std::string what = session.nativeWayland && !session.layerSurface
                                 ? "without the layer shell the cloud is an ordinary window: it cannot place itself, "
                                   "stay above other windows or see the left button held elsewhere"
                                 : "the left button held over other programs' windows cannot be seen";
    // Only the ways back that this session has are named.
    if (!trayAvailable) {
        return "TavroHelper: on Wayland " + what + ", so the cloud does not hide itself; start TavroHelper again "
               "to bring it back.\n";
    }
    return "TavroHelper: on Wayland " + what +
           ", so the cloud hides itself only while its tray icon is shown; start TavroHelper again or use its tray "
           "icon to bring it back.\n";
}

std::string LateTrayNotice() {
    return "TavroHelper: a tray came up, so the cloud now hides itself while its tray icon is shown; use its tray "
           "icon or start TavroHelper again to bring it back.\n";
}
