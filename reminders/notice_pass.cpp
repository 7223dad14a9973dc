#include "reminders/notice_pass.h"

#include <vector>

#include "data/notice_store.h"

bool ApplyNoticeAnswer(sNotice& notice, const NoticeAnswer& answer) {
    switch (answer.nState) {
    case 0:
        notice.isOver = 1;
        return true;
    case 2:
        notice.noticeContent = answer.sContent;
        notice.noticeInterval = answer.nInterval;
        notice.noticeTime = answer.nNoticeTime;
        return true;
    default:
        return false;
    }
}

int RunNoticePass(NoticeStore& store, const NoticeClock& clock, const NoticePrompt& prompt) {
    const int32_t now = clock();
    std::vector<sNotice> due = store.Query(now, 0);
    int answered = 0;
    for (sNotice& notice : due) {
        if (notice.noticeInterval < 1) continue;
        const std::optional<NoticeAnswer> answer = prompt(notice);
        if (!answer) break;
        ++answered;
        if (ApplyNoticeAnswer(notice, *answer)) store.Update(notice);
    }
    return answered;
}
