// SPDX-License-Identifier: MIT
// When the helper syncs: a moment after it starts, a few seconds after a change made
// here (later changes within those seconds join it), every five minutes, and at once
// when asked. After a failure the next try waits 1, 2, 4 ... minutes up to 30, or longer
// when the server asked for it; a failure that lasts is told once. No Qt, no clock of its
// own: the caller passes the time in seconds and sets its timer to Next().
#pragma once

#include <cstdint>
#include <optional>

inline constexpr int kBackoffFirstSeconds = 60;
inline constexpr int kBackoffLastSeconds = 30 * 60;

// The wait after the `failures`-th failure in a row (1 or more).
int BackoffSeconds(int failures);
// The wait the next try keeps: the longer of the backoff and a server's wish (Retry-After),
// that capped at a day.
int NextTryDelay(int failures, std::optional<int> retryAfter);

enum class SyncEnd {
    Ok,
    NothingToSend,  // a check after a change here found none (the pop-up's rescheduling)
    Busy,           // another sync of the store (tavro sync) was running
    Failed,         // unreachable, refused, the store failed
    NeedsWord,      // it would delete more than the user allowed: no retry makes that go
    NoAccount,
};

// Two kinds of runs: a full sync (at start, every five minutes, when asked, to retry), and
// after a change here one that asks the server nothing unless the change is the user's.
class SyncSchedule {
public:
    static constexpr int kStartDelaySeconds = 3;
    static constexpr int kChangeDelaySeconds = 5;
    static constexpr int kPollSeconds = 5 * 60;
    static constexpr int kBusyRetrySeconds = 30;
    static constexpr int kLastingFailures = 3;

    void Start(int64_t now);
    void ChangedHere(int64_t now);
    void AskedNow(int64_t now);
    // A run begins: the next one, as Next() and NextIsForChangesOnly() said.
    void Began();
    // True when this failure is the one to tell the user: the first that lasts
    // kLastingFailures tries, or one that needs the user's word. Told once until a success.
    bool Ended(int64_t now, SyncEnd end, std::optional<int> retryAfter = std::nullopt);

    // When the next run is due; nothing while one runs or without an account.
    std::optional<int64_t> Next() const;
    bool NextIsForChangesOnly() const;
    bool Running() const { return m_running; }
    int Failures() const { return m_failures; }

private:
    std::optional<int64_t> m_full;
    std::optional<int64_t> m_changes;
    int64_t m_notBefore = 0;
    bool m_running = false;
    bool m_runningChangesOnly = false;
    bool m_changedMeanwhile = false;
    bool m_askedMeanwhile = false;
    int m_failures = 0;
    bool m_told = false;
};
