// SPDX-License-Identifier: MIT
// Due reminders whose pop-up has to wait (behind another reminder's pop-up, or while a
// reminder window holds the store) are told at their time all the same. This keeps which
// reminders have been told, as they were then, and finds those answered or changed since,
// wherever that was done. The store's reminders and the alarms of the calendars the user
// follows alike. Free of threads and windows; the caller holds g_lockNotice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "data/notice.h"
#include "reminders/notice_pass.h"

class NoticeStore;

// A due reminder and where it comes from.
struct DueReminder {
    AlarmOrigin origin = AlarmOrigin::Store;
    sNotice notice;
};
using ReminderName = std::pair<AlarmOrigin, int64_t>;

class WaitingReminders {
public:
    struct Look {
        std::vector<DueReminder> told;       // came due since the last look: to be told now
        std::vector<ReminderName> settled;   // told or shown, and no longer as they were then
        size_t waiting = 0;                  // how many wait for their pop-up now
        std::optional<int32_t> nextDue;      // when the next reminder not told yet comes due
    };

    // Looks at the store and at `alarms` (may be null) at `now`. `shown`: the reminder whose
    // pop-up is up, as the pass read it; it does not wait, but is settled as well once it
    // changes. `skipped`: the store's reminders that follow an answer the store refused.
    // With `tellNew` false the due ones are left to their pop-ups, which come next.
    Look LookAt(NoticeStore& store, AlarmSource* alarms, int32_t now, const DueReminder* shown,
                const std::set<int64_t>& skipped, bool tellNew);
    // Its pop-up has come up: it waits no longer.
    void Shown(const ReminderName& name) { m_told.erase(name); }
    // Forgets them all; returns their names.
    std::vector<ReminderName> Clear();

private:
    std::map<ReminderName, sNotice> m_told;
};
