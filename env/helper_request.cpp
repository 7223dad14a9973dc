// SPDX-License-Identifier: MIT
#include "env/helper_request.h"

#include <iterator>
#include <utility>

#include "platform/platform.h"

std::string_view RequestLine(HelperRequest request) {
    switch (request) {
    case HelperRequest::Show: return "show\n";
    case HelperRequest::StoreChanged: return "changed\n";
    case HelperRequest::QuickAdd: return "quick-add\n";
    }
    return {};
}

std::optional<HelperRequest> ParseRequestLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    for (HelperRequest r : {HelperRequest::Show, HelperRequest::StoreChanged, HelperRequest::QuickAdd}) {
        std::string_view known = RequestLine(r);
        known.remove_suffix(1);
        if (line == known) return r;
    }
    return std::nullopt;
}

std::vector<std::string> HelperRuntimeDirs() {
    std::vector<std::string> dirs;
    for (std::string dir : {platform::RuntimeDir(), platform::UserRuntimeDir()}) {
        // With two candidates at most, comparing with the front is enough to drop a duplicate.
        if (!dir.empty() && (dirs.empty() || dirs.front() != dir)) dirs.push_back(std::move(dir));
    }
    return dirs;
}

std::string HelperSocketIn(const std::string& dir) { return dir + "/tavro_helper.socket"; }

std::string HelperSocketPath() {
    const std::string dir = platform::RuntimeDir();
    return dir.empty() ? std::string() : HelperSocketIn(dir);
}

bool AskRunningHelper(HelperRequest request) {
    for (const std::string& dir : HelperRuntimeDirs()) {
        if (platform::SendToLocalSocket(HelperSocketIn(dir), RequestLine(request))) return true;
    }
    return false;
}

HelperInstanceLock::Attempt HelperInstanceLock::TryAcquire(const std::string& name) {
    // Stands as the reason when there is no folder to try; a failed attempt below overwrites it.
    m_failure = "no private runtime folder";
    const std::vector<std::string> dirs = HelperRuntimeDirs();
    bool held = false;
    for (size_t i = 0; i < dirs.size() && i < std::size(m_locks); ++i) {
        switch (m_locks[i].TryAcquireIn(dirs[i], name)) {
        case Attempt::Held: held = true; break;
        // Gives back a lock already taken in an earlier folder, so a start that loses holds
        // nothing.
        case Attempt::Busy: Unlock(); return Attempt::Busy;
        // One unusable folder does not end the attempt, so a reason may be stored even when the
        // result is Held.
        case Attempt::Failed: m_failure = m_locks[i].FailureReason(); break;
        }
    }
    return held ? Attempt::Held : Attempt::Failed;
}

void HelperInstanceLock::Unlock() {
    for (platform::FileLock& lock : m_locks) lock.Unlock();
}
