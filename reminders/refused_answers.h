// SPDX-License-Identifier: MIT
// Answers to due reminders that the store refused to take. Until it takes them they are
// kept here, so a reminder the user has answered does not come up again before the time
// the answer gave it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "data/notice.h"
#include "data/write_origin.h"

// Where the pop-up's answer is written from: 完成任务 (and an edit made in the pop-up) is
// the user's change; 继续执行 (Continue) and the later choices only reschedule, and that stays here.
constexpr WritePath AnswerPath(bool finished) {
    return finished ? WritePath::PopupFinish : WritePath::PopupReschedule;
}

class NoticeStore;

class RefusedAnswers {
public:
    // Another try to store a kept answer comes at most this often: a store that refuses
    // one write usually refuses the next, and each failure leaves a line on stderr.
    static constexpr int32_t kRetrySeconds = 60;

    // `stored` is the row as the store still has it, `answered` the same reminder with the
    // user's answer applied; `finished` when the answer was "完成任务".
    void Keep(const sNotice& stored, const sNotice& answered, bool finished, int32_t now);
    void Forget(int64_t id) { m_kept.erase(id); }

    // Keeps only the answers whose row is among `due` exactly as it was when refused:
    // a row changed or no longer due in the store is the store's word, newer than ours.
    void KeepOnlyUnchanged(const std::vector<sNotice>& due);

    // The answered reminder kept for `stored`, or null.
    const sNotice* AnswerFor(const sNotice& stored) const;

    // Writes the kept answer for `stored` again once its retry time has come, where the row
    // is still as it was when refused. True when the store took it. The answer is then
    // forgotten, and also when the row has changed meanwhile.
    bool Retry(NoticeStore& store, const sNotice& stored, int32_t now);

    bool Empty() const { return m_kept.empty(); }
    // Whether a kept answer brings its reminder up again, once its due time comes.
    static bool RaisesAgain(const sNotice& answered) { return answered.isOver == 0 && answered.noticeInterval >= 1; }
    // The reminders that have a kept answer.
    std::set<int64_t> Ids() const;
    // The earliest moment a kept answer needs a pass: its next try, or the due time the
    // answer gave its reminder when that brings it up again. nullopt when none is kept.
    std::optional<int32_t> NextTime() const;

private:
    struct Kept {
        sNotice stored;
        sNotice answered;
        bool finished = false;
        int32_t nextTry = 0;
    };
    std::map<int64_t, Kept> m_kept;
};
