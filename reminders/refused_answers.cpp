// SPDX-License-Identifier: MIT
#include "reminders/refused_answers.h"

#include <algorithm>

#include "data/notice_store.h"
#include "data/notice_time.h"

// Assigning by ID replaces an earlier kept answer and restarts its wait: refused at 1000, it is
// next tried at 1060.
void RefusedAnswers::Keep(const sNotice& stored, const sNotice& answered, bool finished, int32_t now) {
    m_kept[stored.ID] = Kept{stored, answered, finished, AddSeconds32(now, kRetrySeconds)};
}

void RefusedAnswers::KeepOnlyUnchanged(const std::vector<sNotice>& due) {
    std::set<int64_t> unchanged;
    for (const sNotice& row : due) {
        auto kept = m_kept.find(row.ID);
        if (kept != m_kept.end() && kept->second.stored == row) unchanged.insert(row.ID);
    }
    // Entries whose ID is missing from due go too, so an empty due clears everything.
    // RunNoticePass calls this before AnswerFor, which can then look up by ID alone.
    std::erase_if(m_kept, [&unchanged](const auto& entry) { return !unchanged.contains(entry.first); });
}

// The pointer leads into m_kept and dangles once the entry is erased, so RunNoticePass copies the
// answer before prompting.
const sNotice* RefusedAnswers::AnswerFor(const sNotice& stored) const {
    auto kept = m_kept.find(stored.ID);
    return kept == m_kept.end() ? nullptr : &kept->second.answered;
}

bool RefusedAnswers::Retry(NoticeStore& store, const sNotice& stored, int32_t now) {
    auto kept = m_kept.find(stored.ID);
    if (kept == m_kept.end() || now < kept->second.nextTry) return false;
    switch (store.UpdateIfUnchanged(kept->second.stored, kept->second.answered, AnswerPath(kept->second.finished))) {
    case NoticeStore::Written::Stored: m_kept.erase(kept); return true;
    // Changed since: the store's word is newer than the answer.
    case NoticeStore::Written::ChangedElsewhere: m_kept.erase(kept); return false;
    case NoticeStore::Written::Failed: break;
    }
    kept->second.nextTry = AddSeconds32(now, kRetrySeconds);
    return false;
}

std::set<int64_t> RefusedAnswers::Ids() const {
    std::set<int64_t> ids;
    for (const auto& [id, kept] : m_kept) ids.insert(id);
    return ids;
}

std::optional<int32_t> RefusedAnswers::NextTime() const {
    std::optional<int32_t> next;
    for (const auto& [id, kept] : m_kept) {
        int32_t time = kept.nextTry;
        const sNotice& answered = kept.answered;
        // With a next try at 1060, a reminder raised again at 1030 gives 1030; one with isOver set
        // counts by 1060 alone.
        if (RaisesAgain(answered)) time = std::min(time, answered.noticeTime);
        next = next ? std::min(*next, time) : time;
    }
    return next;
}
