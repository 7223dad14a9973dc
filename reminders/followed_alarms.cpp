// SPDX-License-Identifier: MIT
#include "reminders/followed_alarms.h"

#include <algorithm>
#include <memory>

#include "data/notice_db.h"

namespace {
// Null when there is no store yet, or it cannot be read: then nothing is due.
std::unique_ptr<NoticeDb> OpenStore(const std::string& path) {
    bool missing = false;
    std::string error;
    auto db = NoticeDb::OpenExisting(path, missing, error);
    return missing ? nullptr : std::move(db);
}
}  // namespace

std::vector<sNotice> FollowedAlarms::Due(int32_t now) {
    m_shown.clear();
    std::vector<sNotice> due;
    auto db = OpenStore(m_path);
    if (!db || !FollowedStore(*db).Due(now, m_shown)) return due;
    for (const FollowedAlarm& a : m_shown) due.push_back(a.AsNotice());
    return due;
}

void FollowedAlarms::Answer(const sNotice& shown, const NoticeAnswer& answer, int32_t now) {
    const auto found =
        std::find_if(m_shown.begin(), m_shown.end(), [&](const FollowedAlarm& a) { return a.id == shown.ID; });
    if (found == m_shown.end()) return;
    FollowedAlarm answered = *found;
    sNotice n = shown;
    if (!ApplyNoticeAnswer(n, answer)) return;
    if (answer.reply == NoticeReply::Finish) FinishReminder(n, answered.series.empty() ? nullptr : &answered.series, now, m_next);
    answered.text = n.noticeContent;
    answered.interval = n.noticeInterval;
    answered.due = n.noticeTime;
    answered.finished = n.isOver != 0;
    auto db = OpenStore(m_path);
    bool changed = false;
    // A refresh that changed it meanwhile has the word: the alarm comes again as it now is.
    if (db) FollowedStore(*db).SaveIfUnchanged(*found, answered, changed);
}

std::optional<int32_t> FollowedAlarms::NextDue(std::optional<int32_t> after) {
    auto db = OpenStore(m_path);
    std::optional<int32_t> due;
    if (db) FollowedStore(*db).EarliestDue(due, after);
    return due;
}
