// SPDX-License-Identifier: MIT
// What other processes ask of the running helper over its local socket: one request per
// line. The lock file stays the single-instance test; the socket only carries requests.
// No Qt here, so a second start and the command-line program can ask before, or without,
// any GUI.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

enum class HelperRequest {
    Show,          // bring the cloud and its panels back, as the held left button does
    StoreChanged,  // another process wrote the reminder store
    QuickAdd,      // open the quick add (TavroHelper --quick-add, a desktop's key)
};

// The line that carries `request`, newline included.
std::string_view RequestLine(HelperRequest request);

// The request of one line (without its newline); nothing for an unknown one.
std::optional<HelperRequest> ParseRequestLine(std::string_view line);

// Where a running helper is found: this start's runtime folder (platform::RuntimeDir)
// and the per-user one that every start of the user finds whatever its environment
// (platform::UserRuntimeDir), each once. A helper holds its lock and listens in all of
// them, so a start with another XDG_RUNTIME_DIR, or none, still finds it.
std::vector<std::string> HelperRuntimeDirs();

// The helper's socket in `dir`.
std::string HelperSocketIn(const std::string& dir);
// The helper's socket in this start's runtime folder; empty when there is none.
std::string HelperSocketPath();

// Sends `request` to the running helper, through the first of its sockets that answers.
// False when none listens.
bool AskRunningHelper(HelperRequest request);

// The single-instance lock, held in every folder of HelperRuntimeDirs().
class HelperInstanceLock {
public:
    using Attempt = platform::FileLock::Attempt;

    // Held: in every folder where it could be had. Busy: another helper holds it in one of
    // them. Failed: in none (FailureReason says why).
    Attempt TryAcquire(const std::string& name);
    void Unlock();
    const std::string& FailureReason() const { return m_failure; }

private:
    platform::FileLock m_locks[2];  // one per folder
    std::string m_failure;
};
