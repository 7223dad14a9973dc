// SPDX-License-Identifier: MIT
#include "reminders/waiting_reminders.h"

#include <algorithm>

#include "data/notice_store.h"

namespace {
// What is due now, of both origins.
struct DueNow {
    std::vector<sNotice> reminders;
    std::vector<sNotice> alarms;
};

// Whether `told` is no longer due as it was: answered, changed, deleted, or, the clock set
// back, not due yet. A store reminder that cannot be read is not settled on that account.
bool Settled(NoticeStore& store, const DueNow& due, AlarmOrigin origin, const sNotice& told, int32_t now) {
    if (origin == AlarmOrigin::Followed) {
        return std::find(due.alarms.begin(), due.alarms.end(), told) == due.alarms.end();
    }
    std::optional<sNotice> row;
    if (!store.Find(told.ID, row)) return false;
    return !row || *row != told || row->noticeTime > now;
}

std::optional<int32_t> Earlier(std::optional<int32_t> a, std::optional<int32_t> b) {
    if (a && b) return std::min(*a, *b);
    return a ? a : b;
}
}  // namespace

WaitingReminders::Look WaitingReminders::LookAt(NoticeStore& store, AlarmSource* alarms, int32_t now,
                                                const DueReminder* shown, const std::set<int64_t>& skipped,
                                                bool tellNew) {
    DueNow due;
    due.reminders = store.RaisedDue(now);
    if (alarms != nullptr) due.alarms = alarms->Due(now);

    Look look;
    for (auto it = m_told.begin(); it != m_told.end();) {
        if (Settled(store, due, it->first.first, it->second, now)) {
            look.settled.push_back(it->first);
            it = m_told.erase(it);
        } else {
            ++it;
        }
    }
    if (shown != nullptr && Settled(store, due, shown->origin, shown->notice, now)) {
        look.settled.emplace_back(shown->origin, shown->notice.ID);
    }

    std::set<int64_t> passedOver = skipped;
    const auto tell = [&](AlarmOrigin origin, const std::vector<sNotice>& rows) {
        for (const sNotice& row : rows) {
            const ReminderName name{origin, row.ID};
            const bool isShown = shown != nullptr && shown->origin == origin && shown->notice.ID == row.ID;
            if (isShown || m_told.contains(name)) continue;
            if (origin == AlarmOrigin::Store && skipped.contains(row.ID)) continue;
            look.told.push_back({origin, row});
            m_told.emplace(name, row);
        }
    };
    if (tellNew) {
        tell(AlarmOrigin::Store, due.reminders);
        tell(AlarmOrigin::Followed, due.alarms);
    }
    if (shown != nullptr && shown->origin == AlarmOrigin::Store) passedOver.insert(shown->notice.ID);
    for (const auto& [name, row] : m_told) {
        if (name.first == AlarmOrigin::Store) passedOver.insert(name.second);
    }
    look.waiting = m_told.size();
    // The alarms due by now are told or shown already: the next one comes after now.
    look.nextDue = Earlier(store.EarliestRaisedDue(passedOver), alarms ? alarms->NextDue(now) : std::nullopt);
    return look;
}

std::vector<ReminderName> WaitingReminders::Clear() {
    std::vector<ReminderName> names;
    for (const auto& [name, row] : m_told) names.push_back(name);
    m_told.clear();
    return names;
}
