// SPDX-License-Identifier: MIT
#include "sync/sync_schedule.h"

#include <algorithm>

// Keeps two due times, one for a full run and one for a run over local changes, and offers the
// earlier to the caller's timer. A run is bracketed by Began, which consumes due times, and Ended,
// which plans from the outcome. What arrives in between is only flagged, and Ended plans it
// afterwards. Failures in a row lengthen the backoff, and its end, m_notBefore, holds back runs
// for changes too.
int BackoffSeconds(int failures) {
    if (failures < 1) return 0;
    // The cap of ten keeps the shift far inside an int. Failures 1, 2 and 5 give 60, 120 and 960
    // seconds; the sixth gives 1920, cut to 1800.
    const int doublings = std::min(failures - 1, 10);
    return std::min(kBackoffFirstSeconds << doublings, kBackoffLastSeconds);
}

int NextTryDelay(int failures, std::optional<int> retryAfter) {
    const int backoff = BackoffSeconds(failures);
    if (!retryAfter) return backoff;
    return std::max(backoff, std::min(*retryAfter, 24 * 3600));
}

namespace {
void Earliest(std::optional<int64_t>& planned, int64_t at) { planned = planned ? std::min(*planned, at) : at; }
}  // namespace

std::optional<int64_t> SyncSchedule::Next() const {
    if (m_running) return std::nullopt;
    if (!m_full) return m_changes;
    return m_changes ? std::min(*m_full, *m_changes) : m_full;
}

bool SyncSchedule::NextIsForChangesOnly() const { return m_changes && (!m_full || *m_changes < *m_full); }

void SyncSchedule::Start(int64_t now) { Earliest(m_full, now + kStartDelaySeconds); }

void SyncSchedule::ChangedHere(int64_t now) {
    if (m_running) {
        m_changedMeanwhile = true;
        return;
    }
    // A change waits for the backoff too: an offline machine does not try at every edit.
    Earliest(m_changes, std::max(now + kChangeDelaySeconds, m_notBefore));
}

void SyncSchedule::AskedNow(int64_t now) {
    if (m_running) {
        m_askedMeanwhile = true;
        return;
    }
    Earliest(m_full, now);
}

void SyncSchedule::Began() {
    // Must be read before m_changes is cleared, since the answer depends on it.
    m_runningChangesOnly = NextIsForChangesOnly();
    m_running = true;
    m_changes.reset();
    // A full sync takes the changes along; a check of changes leaves the next full one be.
    if (!m_runningChangesOnly) m_full.reset();
    m_changedMeanwhile = m_askedMeanwhile = false;
}

bool SyncSchedule::Ended(int64_t now, SyncEnd end, std::optional<int> retryAfter) {
    m_running = false;
    bool tell = false;
    switch (end) {
    case SyncEnd::Ok:
        m_failures = 0;
        m_told = false;
        m_notBefore = 0;
        m_full = now + kPollSeconds;
        break;
    // The full run's time and the failure count stay as they were.
    case SyncEnd::NothingToSend: break;
    case SyncEnd::Busy: Earliest(m_full, now + kBusyRetrySeconds); break;
    case SyncEnd::NoAccount:
        m_failures = 0;
        m_full.reset();
        m_changes.reset();
        return false;
    case SyncEnd::Failed:
    case SyncEnd::NeedsWord:
        ++m_failures;
        m_notBefore = now + NextTryDelay(m_failures, retryAfter);
        m_full = m_notBefore;
        tell = !m_told && (m_failures >= kLastingFailures || end == SyncEnd::NeedsWord);
        m_told = m_told || tell;
        break;
    }
    // Planned at now, not at m_notBefore: a request by hand overrides the backoff just set.
    if (m_askedMeanwhile) Earliest(m_full, now);
    if (m_changedMeanwhile) Earliest(m_changes, std::max(now + kChangeDelaySeconds, m_notBefore));
    return tell;
}
