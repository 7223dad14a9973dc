// SPDX-License-Identifier: MIT
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QKeySequence>

#include "desktop/global_shortcut.h"
#include "env/helper_request.h"
#include "desktop/window_fit.h"
#include "desktop/window_session.h"
#include "platform/platform.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(HelperRequest, LinesRoundTripAndOthersAreRefused) {
    for (HelperRequest r : {HelperRequest::Show, HelperRequest::StoreChanged, HelperRequest::QuickAdd}) {
        std::string_view line = RequestLine(r);
        ASSERT_EQ(line.back(), '\n');
        line.remove_suffix(1);
        EXPECT_EQ(ParseRequestLine(line), r);
    }
    EXPECT_EQ(ParseRequestLine("show\r"), HelperRequest::Show);  // a client writing CRLF
    for (std::string_view other : {"", "Show", "show ", "shows", "changed\n", "quit"}) {
        EXPECT_EQ(ParseRequestLine(other), std::nullopt) << other;
    }
}

// A listening AF_UNIX stream socket at `path`; -1 when it cannot be made.
int Listen(const std::string& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(SendToLocalSocket, DeliversTheWholeMessageToTheListener) {
    TempDir dir;
    const std::string path = dir.file("s");
    const int listener = Listen(path);
    ASSERT_GE(listener, 0);
    ASSERT_TRUE(platform::SendToLocalSocket(path, "show\n"));
    // The sender has gone; what it wrote waits in the queue.
    const int peer = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    char buf[16] = {};
    EXPECT_EQ(::read(peer, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "show\n");
    ::close(peer);
    ::close(listener);
}

TEST(SendToLocalSocket, FailsWithoutAListener) {
    TempDir dir;
    // A socket left by a process that ended, a plain file, nothing at all, a path too long.
    const std::string stale = dir.file("stale");
    ::close(Listen(stale));
    std::ofstream(dir.file("plain")) << "x";
    for (const std::string& path :
         {stale, dir.file("plain"), dir.file("missing"), dir.file(std::string(200, 'a')), std::string()}) {
        EXPECT_FALSE(platform::SendToLocalSocket(path, "show\n")) << path;
    }
}

// Under a Wayland session, XWayland included, the panels join the cloud and the held
// button cannot be seen over other programs' windows; that is said once on stderr. Natively
// the cloud is an overlay only where it was made one, and an ordinary window says so.
TEST(WindowSession, PanelsJoinTheCloudAndTheHoldIsUnseenUnderWayland) {
    const struct {
        const char* platform;
        SessionEnvironment env;
        bool madeLayer;  // the cloud was made a layer surface
        bool nativeWayland;
        bool layerSurface;
        bool holdUnseen;  // also panels in the cloud, and a notice
    } cases[] = {
        {"xcb", {"x11", "", ":0", ""}, false, false, false, false},  // a bare X server or an X session
        {"xcb", {"", "", ":0", ""}, false, false, false, false},
        {"xcb", {"wayland", "wayland-0", ":0", ""}, false, false, false, true},  // XWayland
        {"xcb", {"", "wayland-0", ":0", ""}, false, false, false, true},
        {"xcb", {"wayland", "", ":0", ""}, false, false, false, true},
        {"xcb", {"wayland", "wayland-0", ":0", ""}, true, false, false, true},
        {"wayland", {"wayland", "wayland-0", "", ""}, false, true, false, true},  // GNOME, weston
        {"wayland", {"wayland", "wayland-0", "", ""}, true, true, true, true},    // KWin, sway
        {"wayland-egl", {"", "wayland-1", "", "wayland-egl"}, false, true, false, true},
        {"offscreen", {"wayland", "wayland-0", "", "offscreen"}, true, false, false, false},
    };
    for (const auto& c : cases) {
        const WindowSession s = DescribeWindowSession(c.platform, c.env, c.madeLayer);
        const std::string shown =
            std::string(c.platform) + " " + std::string(c.env.sessionType) + (c.madeLayer ? " overlay" : "");
        EXPECT_EQ(s.nativeWayland, c.nativeWayland) << shown;
        EXPECT_EQ(s.layerSurface, c.layerSurface) << shown;
        EXPECT_EQ(s.holdUnseen, c.holdUnseen) << shown;
        EXPECT_EQ(s.panelsInCloudWindow, c.holdUnseen) << shown;
        for (const bool tray : {true, false}) {
            const std::string notice = UnavailableNotice(s, tray);
            EXPECT_EQ(notice.empty(), !c.holdUnseen) << shown;
            if (notice.empty()) continue;
            EXPECT_EQ(notice.find('\n'), notice.size() - 1) << "one line: " << notice;
            // The ways back it names are those there are.
            EXPECT_EQ(notice.find("tray icon") != std::string::npos, tray) << notice;
            EXPECT_EQ(notice.find("ordinary window") != std::string::npos, c.nativeWayland && !c.layerSurface)
                << notice;
        }
    }
    const WindowSession wayland = DescribeWindowSession("wayland", {"wayland", "wayland-0", "", ""}, false);
    EXPECT_NE(UnavailableNotice(wayland, true).find("start TavroHelper again or use its tray icon to bring it back"),
              std::string::npos);
}

TEST(FitInside, MovesTheLeastIntoTheAvailableArea) {
    const PixelRect area{0, 0, 800, 568};  // 800 x 600 with a 32-pixel panel at the bottom
    const struct {
        PixelRect frame;
        PixelRect fitted;
    } cases[] = {
        {PixelRect::FromSize(100, 200, 600, 200), PixelRect::FromSize(100, 200, 600, 200)},  // inside: kept
        {PixelRect::FromSize(500, 450, 400, 300), PixelRect::FromSize(400, 268, 400, 300)},  // over two edges
        {PixelRect::FromSize(-30, -10, 100, 100), PixelRect::FromSize(0, 0, 100, 100)},
        {PixelRect::FromSize(300, 100, 900, 700), PixelRect::FromSize(0, 0, 900, 700)},  // larger: top-left in
    };
    for (const auto& c : cases) EXPECT_EQ(FitInside(c.frame, area), c.fitted) << c.frame.left << "," << c.frame.top;
}

}  // namespace

// The quick add's combination as X knows it: letters in lower case, the modifiers' masks;
// nothing for a key that would be taken from everyday typing.
TEST(GlobalShortcut, CombinationsBecomeKeySymbolsAndMasks) {
    const struct {
        const char* keys;
        std::optional<XKeyCombination> x;
    } cases[] = {
        {"Ctrl+Alt+R", XKeyCombination{'r', XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1}},
        {"Meta+Shift+Q", XKeyCombination{'q', XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT}},
        {"Ctrl+F5", XKeyCombination{0xffc2, XCB_MOD_MASK_CONTROL}},
        {"Alt+Space", XKeyCombination{0x20, XCB_MOD_MASK_1}},
        {"Ctrl+1", XKeyCombination{'1', XCB_MOD_MASK_CONTROL}},
        {"R", std::nullopt},
        {"Shift+R", std::nullopt},
        {"F5", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XCombinationOf(QKeySequence::fromString(QString::fromLatin1(c.keys))), c.x) << c.keys;
    }
}
