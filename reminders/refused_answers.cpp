// SPDX-License-Identifier: MIT
#include "reminders/refused_answers.h"

#include <set>
#include <tuple>

#include "data/notice_store.h"
#include "data/notice_time.h"

namespace {
bool SameRow(const sNotice& a, const sNotice& b) {
    return std::tie(a.ID, a.isOver, a.noticeAddTime, a.noticeTime, a.noticeInterval, a.noticeContent) ==
           std::tie(b.ID, b.isOver, b.noticeAddTime, b.noticeTime, b.noticeInterval, b.noticeContent);
}
}  // namespace

void RefusedAnswers::Keep(const sNotice& stored, const sNotice& answered, bool finished, int32_t now) {
    m_kept[stored.ID] = Kept{stored, answered, finished, AddSeconds32(now, kRetrySeconds)};
}

void RefusedAnswers::KeepOnlyUnchanged(const std::vector<sNotice>& due) {
    std::set<int64_t> unchanged;
    for (const sNotice& row : due) {
        auto kept = m_kept.find(row.ID);
        if (kept != m_kept.end() && SameRow(kept->second.stored, row)) unchanged.insert(row.ID);
    }
    std::erase_if(m_kept, [&unchanged](const auto& entry) { return !unchanged.contains(entry.first); });
}

const sNotice* RefusedAnswers::AnswerFor(const sNotice& stored) const {
    auto kept = m_kept.find(stored.ID);
    return kept == m_kept.end() ? nullptr : &kept->second.answered;
}

bool RefusedAnswers::Retry(NoticeStore& store, const sNotice& stored, int32_t now) {
    auto kept = m_kept.find(stored.ID);
    if (kept == m_kept.end() || now < kept->second.nextTry) return false;
    if (store.UpdateAnswer(kept->second.answered, kept->second.finished)) {
        m_kept.erase(kept);
        return true;
    }
    kept->second.nextTry = AddSeconds32(now, kRetrySeconds);
    return false;
}
