#include "shell/start_up.h"

#include <cstdio>

#include "shell/launcher_entry.h"
#include "shell/session_platform.h"
#include "shell/start_request.h"

namespace {

// Another instance holds the lock: this start ends at once, without a word to it or
// the user, and stays cheap (nothing of the interface is loaded).
int AnotherInstanceRuns() { return 0; }

}  // namespace

std::optional<int> StartWithoutInterface(const std::vector<std::string>& args, platform::FileLock& instance) {
    const StartRequest request = ReadStartRequest(args);
    if (request == StartRequest::Help || request == StartRequest::Version) {
        std::fputs((request == StartRequest::Help ? HelpText() : VersionText()).c_str(), stdout);
        return 0;
    }
    if (!instance.TryLock(kInstanceMutexName)) return AnotherInstanceRuns();
    if (request == StartRequest::Uninstall) {
        RemoveLauncherEntry(InstalledLauncherEntryPath());
        return 0;
    }
    const std::string_view noDisplay = MissingDisplayReason(SessionEnvironment::FromProcess(), args);
    if (!noDisplay.empty()) {
        std::fprintf(stderr, "TavroHelper: %.*s\n", static_cast<int>(noDisplay.size()), noDisplay.data());
        return 1;
    }
    return std::nullopt;
}
