// SPDX-License-Identifier: MIT
// What one sync did, for the command line and the tray.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class SyncFailure {
    None,
    Unreachable,        // no answer, a timeout, a refused redirect or certificate
    Refused,            // the server said no: credentials, rights, a broken answer
    Store,              // the local store failed
    NeedsConfirmation,  // it would delete more than the user has allowed
    Busy,               // another sync of this store runs
    NoAccount,
};

struct SyncReport {
    int uploaded = 0;
    int downloaded = 0;
    int deletedOnServer = 0;
    int deletedHere = 0;
    int merged = 0;
    std::vector<std::string> conflicts;  // one line each: the local value the server's replaced
    std::vector<std::string> skipped;    // server objects we could not take, one line each
    std::vector<std::string> warnings;   // texts sent with characters replaced, one line each
    int requests = 0;
    bool fullListing = false;

    // The calendars followed one way (sync/followed_calendars.h).
    int followedChecked = 0;
    int followedNotModified = 0;
    int followedChanged = 0;                    // alarms added, updated or removed
    std::vector<std::string> followedFailures;  // one line each; they fail no sync

    SyncFailure failure = SyncFailure::None;
    std::string error;  // one line when failed
    std::optional<int> retryAfterSeconds;

    bool ok() const { return failure == SyncFailure::None; }
};

// A report or an account's outcome that failed before anything was done.
template <class Outcome>
Outcome FailedBefore(SyncFailure failure, std::string error) {
    Outcome outcome;
    outcome.failure = failure;
    outcome.error = std::move(error);
    return outcome;
}
