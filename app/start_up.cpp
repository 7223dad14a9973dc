// SPDX-License-Identifier: MIT
#include "app/start_up.h"

#include <cstdio>

#include "env/helper_request.h"
#include "env/launcher_entry.h"
#include "env/session_platform.h"
#include "app/start_request.h"
#include "platform/warning.h"

namespace {

// Another instance holds the lock: it is asked to show itself (or its quick add), and
// this start ends, cheaply (nothing of the interface is loaded).
int AnotherInstanceRuns(StartRequest request) {
    if (request != StartRequest::QuickAdd) {
        AskRunningHelper(HelperRequest::Show);
        return 0;
    }
    if (AskRunningHelper(HelperRequest::QuickAdd)) return 0;
    // A desktop's key that does nothing would leave the user guessing.
    std::fputs("TavroHelper: the running helper did not answer the quick add\n", stderr);
    return 1;
}

}  // namespace

std::optional<int> StartWithoutInterface(const std::vector<std::string>& args, HelperInstanceLock& instance) {
    const StartRequest request = ReadStartRequest(args);
    // Answered before the process-wide objects (answer_before_statics.cpp); here only when
    // the command line could not be read then.
    if (request == StartRequest::Help || request == StartRequest::Version) {
        std::fputs((request == StartRequest::Help ? HelpText() : VersionText()).c_str(), stdout);
        return 0;
    }
    switch (instance.TryAcquire(kInstanceMutexName)) {
    case HelperInstanceLock::Attempt::Held: break;
    case HelperInstanceLock::Attempt::Busy: return AnotherInstanceRuns(request);
    case HelperInstanceLock::Attempt::Failed:
        // Only a holder is a reason to leave; a lock file that cannot be used must not keep
        // the helper from starting at all.
        platform::Warn("going on without the single-instance lock: %s", instance.FailureReason().c_str());
        break;
    }
    if (request == StartRequest::Uninstall) {
        RemoveLauncherEntry(InstalledLauncherEntryPath());
        return 0;
    }
    const std::string_view noDisplay = MissingDisplayReason(SessionEnvironment::FromProcess(), args);
    if (!noDisplay.empty()) {
        platform::Warn("%.*s", static_cast<int>(noDisplay.size()), noDisplay.data());
        return 1;
    }
    return std::nullopt;
}
