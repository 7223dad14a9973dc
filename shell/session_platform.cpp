/*
 * Takes a snapshot of the environment, decides from that alone, and writes at most one variable
 * back.
 */
#include "shell/session_platform.h"

#include <cstdlib>

namespace {
// An unset variable and an empty one look the same to callers.
std::string_view Env(const char* name) {
    const char* v = std::getenv(name);
    return v == nullptr ? std::string_view() : std::string_view(v);
}
}  // namespace

SessionEnvironment SessionEnvironment::FromProcess() {
    return {Env("XDG_SESSION_TYPE"), Env("WAYLAND_DISPLAY"), Env("DISPLAY"), Env("QT_QPA_PLATFORM")};
}

bool ShouldAskForXcb(const SessionEnvironment& env) {
    bool wayland = env.sessionType == "wayland" || !env.waylandDisplay.empty();
    return wayland && !env.display.empty() && env.qpaPlatform.empty();
}

void AskForXcbUnderWayland() {
    // Overwriting matters: a variable set but empty also gets here.
    if (ShouldAskForXcb(SessionEnvironment::FromProcess())) ::setenv("QT_QPA_PLATFORM", "xcb", 1);
}
