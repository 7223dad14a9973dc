// SPDX-License-Identifier: MIT
// Due reminders whose pop-up has to wait (behind another reminder's pop-up, or while a
// reminder window holds the store) are told at their time all the same. This keeps which
// reminders have been told, as they were then, and finds those answered or changed since,
// wherever that was done. Free of threads and windows; the caller holds g_lockNotice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "data/notice.h"

class NoticeStore;

class WaitingReminders {
public:
    struct Look {
        std::vector<sNotice> told;       // came due since the last look: to be told now
        std::vector<int64_t> settled;    // told or shown, and no longer as they were then
        size_t waiting = 0;              // how many wait for their pop-up now
        std::optional<int32_t> nextDue;  // when the next reminder not told yet comes due
    };

    // Looks at the store at `now`. `shown`: the reminder whose pop-up is up, as the pass
    // read it; it does not wait, but is settled as well once its row changes. `skipped`:
    // reminders that follow an answer the store refused. With `tellNew` false the due ones
    // are left to their pop-ups, which come next.
    Look LookAt(NoticeStore& store, int32_t now, const sNotice* shown, const std::set<int64_t>& skipped,
                bool tellNew);
    // Its pop-up has come up: it waits no longer.
    void Shown(int64_t id) { m_told.erase(id); }
    // Forgets them all; returns their ids.
    std::vector<int64_t> Clear();

private:
    // Whether `told` is no longer due as it was: answered, changed, deleted, or, the clock
    // set back, not due yet. An unreadable store settles nothing.
    static bool Settled(NoticeStore& store, const sNotice& told, int32_t now);

    std::map<int64_t, sNotice> m_told;
};
