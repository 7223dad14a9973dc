// SPDX-License-Identifier: MIT
#include "reminders/waiting_reminders.h"

#include "data/notice_store.h"

bool WaitingReminders::Settled(NoticeStore& store, const sNotice& told, int32_t now) {
    std::optional<sNotice> row;
    if (!store.Find(told.ID, row)) return false;
    return !row || *row != told || row->noticeTime > now;
}

WaitingReminders::Look WaitingReminders::LookAt(NoticeStore& store, int32_t now, const sNotice* shown,
                                                const std::set<int64_t>& skipped, bool tellNew) {
    Look look;
    for (auto it = m_told.begin(); it != m_told.end();) {
        if (Settled(store, it->second, now)) {
            look.settled.push_back(it->first);
            it = m_told.erase(it);
        } else {
            ++it;
        }
    }
    if (shown != nullptr && Settled(store, *shown, now)) look.settled.push_back(shown->ID);

    std::set<int64_t> passedOver = skipped;
    if (shown != nullptr) passedOver.insert(shown->ID);
    if (tellNew) {
        for (sNotice& row : store.RaisedDue(now)) {
            if (passedOver.contains(row.ID) || m_told.contains(row.ID)) continue;
            look.told.push_back(row);
            m_told.emplace(row.ID, std::move(row));
        }
    }
    for (const auto& [id, row] : m_told) passedOver.insert(id);
    look.waiting = m_told.size();
    look.nextDue = store.EarliestRaisedDue(passedOver);
    return look;
}

std::vector<int64_t> WaitingReminders::Clear() {
    std::vector<int64_t> ids;
    for (const auto& [id, row] : m_told) ids.push_back(id);
    m_told.clear();
    return ids;
}
