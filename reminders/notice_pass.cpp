// SPDX-License-Identifier: MIT
#include "reminders/notice_pass.h"

#include <algorithm>
#include <vector>

#include "data/notice_store.h"

bool ApplyNoticeAnswer(sNotice& notice, const NoticeAnswer& answer) {
    switch (answer.reply) {
    case NoticeReply::Finish: notice.isOver = 1; return true;
    case NoticeReply::Continue:
        notice.noticeContent = answer.sContent;
        notice.noticeInterval = answer.nInterval;
        notice.noticeTime = answer.nNoticeTime;
        return true;
    case NoticeReply::None: return false;
    }
    return false;
}

std::optional<StoredAnswer> StoreNoticeAnswer(NoticeStore& store, const sNotice& stored, sNotice shown,
                                              const NoticeAnswer& answer, int32_t now, AnsweredIn where) {
    if (!ApplyNoticeAnswer(shown, answer)) return std::nullopt;
    StoredAnswer result;
    result.finished = answer.reply == NoticeReply::Finish;
    if (result.finished) store.Finish(shown, now);
    const WritePath path = where == AnsweredIn::Popup ? AnswerPath(result.finished)
                           : result.finished          ? WritePath::NotificationFinish
                                                      : WritePath::NotificationLater;
    result.written = store.UpdateIfUnchanged(stored, shown, path);
    result.answered = std::move(shown);
    return result;
}

namespace {
// A kept answer that the pass raises again: its own due time has come.
bool RaisedAgain(const sNotice& answered, int32_t now) {
    return RefusedAnswers::RaisesAgain(answered) && answered.noticeTime <= now;
}

// Whether the store still has the row as the pass read it: while an earlier reminder of the
// pass was shown, another program may have finished, changed or deleted it.
bool StillAsRead(NoticeStore& store, const sNotice& read) {
    std::optional<sNotice> now;
    return store.Find(read.ID, now) && now == read;
}
}  // namespace

bool StillDue(AlarmSource& alarms, const sNotice& alarm, int32_t now) {
    const std::vector<sNotice> due = alarms.Due(now);
    return std::find(due.begin(), due.end(), alarm) != due.end();
}

int RunNoticePass(NoticeStore& store, const NoticeClock& clock, const NoticePrompt& prompt, RefusedAnswers& refused,
                  const std::function<void()>& onRefused, const std::function<void()>& onChangedElsewhere,
                  AlarmSource* alarms) {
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
        // Changed: the write that changed it woke the scheduler, and the next pass reads it anew.
        if (!StillAsRead(store, stored)) continue;
        const std::optional<NoticeAnswer> answer = prompt(notice, AlarmOrigin::Store);
        if (!answer) return answered;
        ++answered;
        const std::optional<StoredAnswer> result =
            StoreNoticeAnswer(store, stored, notice, *answer, now, AnsweredIn::Popup);
        if (!result) continue;
        switch (result->written) {
        case NoticeStore::Written::Stored: refused.Forget(stored.ID); break;
        case NoticeStore::Written::ChangedElsewhere:
            refused.Forget(stored.ID);
            if (onChangedElsewhere) onChangedElsewhere();
            break;
        case NoticeStore::Written::Failed:
            refused.Keep(stored, result->answered, result->finished, now);
            if (onRefused) onRefused();
            break;
        }
    }
    if (alarms == nullptr) return answered;
    for (const sNotice& alarm : alarms->Due(now)) {
        // Answered from its notification while an earlier one was shown, or changed by a
        // refresh: the next pass reads it anew.
        if (!StillDue(*alarms, alarm, now)) continue;
        const std::optional<NoticeAnswer> answer = prompt(alarm, AlarmOrigin::Followed);
        if (!answer) break;
        ++answered;
        alarms->Answer(alarm, *answer, now);
    }
    return answered;
}

std::optional<int32_t> NextPassDue(NoticeStore& store, const RefusedAnswers& refused, AlarmSource* alarms) {
    // Rows with a kept answer stay due in the store; their kept times count instead.
    std::optional<int32_t> next;
    for (const std::optional<int32_t> due : {store.EarliestRaisedDue(refused.Ids()), refused.NextTime(),
                                             alarms ? alarms->NextDue(std::nullopt) : std::optional<int32_t>()}) {
        if (due && (!next || *due < *next)) next = due;
    }
    return next;
}
