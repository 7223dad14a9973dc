// SPDX-License-Identifier: MIT
#include "env/session_platform.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {
// Reads the session's variables and decides from them, and from the command line, whether Qt
// should be started on X. An unset variable and an empty one look alike from here on. The views
// point into the process environment and hold only while those variables are left unchanged.
std::string_view Env(const char* name) {
    const char* v = std::getenv(name);
    return v == nullptr ? std::string_view() : std::string_view(v);
}
}  // namespace

SessionEnvironment SessionEnvironment::FromProcess() {
    return {Env("XDG_SESSION_TYPE"), Env("WAYLAND_DISPLAY"), Env("DISPLAY"), Env("QT_QPA_PLATFORM")};
}

bool IsWaylandSession(const SessionEnvironment& env) {
    return env.sessionType == "wayland" || !env.waylandDisplay.empty();
}

bool ShouldAskForXcb(const SessionEnvironment& env) {
    return IsWaylandSession(env) && !env.display.empty() && env.qpaPlatform.empty();
}

// The program name is skipped, and min keeps the start within bounds when args is empty.
bool ChoosesPlatform(const std::vector<std::string>& args) {
    // Qt takes its options with one dash or two.
    return std::any_of(args.begin() + std::min<size_t>(1, args.size()), args.end(), [](const std::string& a) {
        std::string_view s(a);
        // One dash is dropped, so "--platform" is compared as "-platform".
        if (s.starts_with("--")) s.remove_prefix(1);
        return s == "-platform" || s == "-display" || s.starts_with("-platform=") || s.starts_with("-display=");
    });
}

namespace {
// The platform named by the last -platform option (Qt's last word), or nothing.
std::optional<std::string_view> PlatformOption(const std::vector<std::string>& args) {
    std::optional<std::string_view> chosen;
    for (size_t i = 1; i < args.size(); ++i) {
        std::string_view s(args[i]);
        if (s.starts_with("--")) s.remove_prefix(1);
        if (s == "-platform" && i + 1 < args.size()) {
            chosen = args[++i];
        } else if (s.starts_with("-platform=")) {
            chosen = s.substr(std::string_view("-platform=").size());
        }
    }
    return chosen;
}
}  // namespace

bool MayRunOnWayland(const SessionEnvironment& env, const std::vector<std::string>& qtArguments) {
    if (const std::optional<std::string_view> chosen = PlatformOption(qtArguments)) return chosen->starts_with("wayland");
    if (!env.qpaPlatform.empty()) return env.qpaPlatform.starts_with("wayland");
    return IsWaylandSession(env);
}

std::string_view MissingDisplayReason(const SessionEnvironment& env, const std::vector<std::string>& args) {
    if (!env.qpaPlatform.empty() || ChoosesPlatform(args)) return {};
    if (env.display.empty() && env.waylandDisplay.empty()) {
        return "no display to show a window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    return {};
}

QtArguments::QtArguments(int argc, char** argv, const SessionEnvironment& env) : m_args(argv, argv + argc) {
    if (ShouldAskForXcb(env) && !ChoosesPlatform(m_args)) {
        // Placed right after the program name, ahead of the user's own arguments.
        m_args.insert(m_args.begin() + std::min<size_t>(1, m_args.size()), {"-platform", "xcb"});
    }
    // Pointers are taken only after the insertion, which may move the strings. They point into
    // m_args, which must not change afterwards.
    for (std::string& a : m_args) m_pointers.push_back(a.data());
    m_pointers.push_back(nullptr);
    // Leaves out the closing null, as argc does by convention.
    m_argc = static_cast<int>(m_args.size());
}
