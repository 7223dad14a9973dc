// SPDX-License-Identifier: MIT
#include "reminders/notice_pass.h"

#include <vector>

#include "data/notice_store.h"

bool ApplyNoticeAnswer(sNotice& notice, const NoticeAnswer& answer) {
    switch (answer.nState) {
    case 0: notice.isOver = 1; return true;
    case 2:
        notice.noticeContent = answer.sContent;
        notice.noticeInterval = answer.nInterval;
        notice.noticeTime = answer.nNoticeTime;
        return true;
    default: return false;
    }
}

namespace {
// A kept answer that the pass raises again: its own due time has come.
bool RaisedAgain(const sNotice& answered, int32_t now) {
    return answered.isOver == 0 && answered.noticeTime <= now && answered.noticeInterval >= 1;
}
}  // namespace

int RunNoticePass(NoticeStore& store, const NoticeClock& clock, const NoticePrompt& prompt, RefusedAnswers& refused,
                  const std::function<void()>& onRefused) {
    const int32_t now = clock();
    std::vector<sNotice> due = store.Query(now, 0);
    refused.KeepOnlyUnchanged(due);
    int answered = 0;
    for (const sNotice& stored : due) {
        sNotice notice = stored;
        if (const sNotice* kept = refused.AnswerFor(stored)) {
            if (!RaisedAgain(*kept, now)) {
                refused.Retry(store, stored, now);
                continue;
            }
            notice = *kept;
        }
        if (notice.noticeInterval < 1) continue;
        const std::optional<NoticeAnswer> answer = prompt(notice);
        if (!answer) break;
        ++answered;
        if (!ApplyNoticeAnswer(notice, *answer)) continue;
        // "完成任务" on a repeating reminder moves it on to its next occurrence instead.
        const bool finished = answer->nState == 0;
        if (finished) store.Finish(notice, now);
        if (store.UpdateAnswer(notice, finished)) {
            refused.Forget(stored.ID);
        } else {
            refused.Keep(stored, notice, finished, now);
            if (onRefused) onRefused();
        }
    }
    return answered;
}
