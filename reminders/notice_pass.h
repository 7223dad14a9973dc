// SPDX-License-Identifier: MIT
// One pass of the reminder scheduler, free of threads and windows: ask the store for
// the due reminders, prompt each one, store the answers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/notice.h"
#include "data/notice_store.h"
#include "reminders/notice_reply.h"
#include "reminders/refused_answers.h"

// What the reminder dialog hands back for one due reminder.
struct NoticeAnswer {
    NoticeReply reply = NoticeReply::None;
    std::string sContent;     // with Continue: the text
    int32_t nInterval = 0;    // with Continue: the interval
    int32_t nNoticeTime = 0;  // with Continue: the next due time
};

// Where a due reminder comes from: the store's reminders, or the alarms of an AlarmSource
// (below). Each numbers its own, so a reminder is named by both.
enum class AlarmOrigin { Store, Followed };

// Shows one due reminder and waits for the answer. nullopt: the scheduler is stopping,
// the pass ends and the reminders not yet shown stay due.
using NoticePrompt = std::function<std::optional<NoticeAnswer>(const sNotice&, AlarmOrigin)>;
using NoticeClock = std::function<int32_t()>;

// Applies an answer to the reminder; true when the reminder changed and must be stored.
bool ApplyNoticeAnswer(sNotice& notice, const NoticeAnswer& answer);

// Alarms that are not reminders of the store but are raised the same way, after the
// reminders of the pass, and answered where they are kept (followed_alarms.h). A notice's
// ID is the source's own.
class AlarmSource {
public:
    virtual ~AlarmSource() = default;
    virtual std::vector<sNotice> Due(int32_t now) = 0;
    // `shown` as Due gave it.
    virtual void Answer(const sNotice& shown, const NoticeAnswer& answer, int32_t now) = 0;
    // The earliest due time, or the earliest after `after`.
    virtual std::optional<int32_t> NextDue(std::optional<int32_t> after) = 0;
};

// What storing an answer came to.
struct StoredAnswer {
    NoticeStore::Written written = NoticeStore::Written::Failed;
    sNotice answered;  // the reminder with the answer applied
    bool finished = false;
};

// Where an answer was given: in the pop-up, or on the notification of a reminder whose
// pop-up waits. It names the write's path.
enum class AnsweredIn { Popup, Notification };

// Applies `answer` to `shown` (the reminder as the user saw it) and writes it over `stored`
// only where the row is still exactly that, at `now`; "完成任务" (Done) on a repeating reminder
// moves it on to its next occurrence instead. nullopt when the answer changes nothing.
std::optional<StoredAnswer> StoreNoticeAnswer(NoticeStore& store, const sNotice& stored, sNotice shown,
                                              const NoticeAnswer& answer, int32_t now, AnsweredIn where);

// Whether `alarm`, as Due gave it, is still due as it was at `now`.
bool StillDue(AlarmSource& alarms, const sNotice& alarm, int32_t now);

// Runs one pass against a single reading of `clock`. The caller holds g_lockNotice.
// Reminders with an interval below 1 stay pending and are never prompted. Each reminder is
// read again just before it is shown, and skipped when it is no longer as the pass found
// it; an answer is written only where its reminder is still as shown, else nothing is
// written and `onChangedElsewhere` runs. An answer the store refuses is kept in `refused`
// (which lives from pass to pass) and `onRefused` runs; the reminder then follows the kept
// answer until the store takes it. Returns how many reminders were prompted and answered.
int RunNoticePass(NoticeStore& store, const NoticeClock& clock, const NoticePrompt& prompt, RefusedAnswers& refused,
                  const std::function<void()>& onRefused = {}, const std::function<void()>& onChangedElsewhere = {},
                  AlarmSource* alarms = nullptr);

// When the next pass is due: the earliest due time of a raised reminder, where a reminder
// with a kept answer counts by that answer's due time and next try. nullopt: nothing is.
std::optional<int32_t> NextPassDue(NoticeStore& store, const RefusedAnswers& refused, AlarmSource* alarms = nullptr);
