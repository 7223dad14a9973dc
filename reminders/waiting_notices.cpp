// SPDX-License-Identifier: MIT
#include "reminders/waiting_notices.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "desktop/reminder_notification.h"
#include "reminders/notice_pass.h"
#include "reminders/process_objects.h"
#include "reminders/due_notice.h"
#include "reminders/reminder_messages.h"
#include "reminders/reminder_windows.h"
#include "reminders/scheduler_popup.h"
#include "reminders/store_errands.h"
#include "reminders/user_settings.h"

namespace {
void OnInterfaceThread(std::function<void()> work) {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
    }
}

// An answer from the notification of a reminder whose pop-up waits: stored at once, where
// the reminder is still as it was told; the pop-up that waits for it is then passed over.
void AnswerTold(const sNotice& told, const NoticeAnswer& answer) {
    RunStoreErrand([told, answer] {
        const std::optional<StoredAnswer> result = StoreNoticeAnswer(g_noticeStore, told, told, answer, NowSeconds32());
        if (!result) return;
        switch (result->written) {
        case NoticeStore::Written::Stored: OnInterfaceThread([id = told.ID] { WithdrawDueReminder(id); }); break;
        case NoticeStore::Written::ChangedElsewhere: ShowChangedElsewhereFromAnyThread(); break;
        case NoticeStore::Written::Failed: ShowStoreRefusedFromAnyThread(); break;
        }
    });
}
}  // namespace

void TellWaitingReminder(const sNotice& row, size_t waiting, WaitsBehind behind) {
    DueReminderNotice notice = DescribeDueReminder(row, LoadUserSettings());
    notice.queued = PopupQueue{behind == WaitsBehind::Window, waiting};
    notice.finish = [row] {
        NoticeAnswer finished;
        finished.nState = 0;
        AnswerTold(row, finished);
    };
    // Later, as the pop-up's "later" keys do, with the text and the interval as they are.
    notice.snoozeUntil = [row](int32_t dueTime) {
        NoticeAnswer later;
        later.nState = 2;
        later.sContent = row.noticeContent;
        later.nInterval = row.noticeInterval;
        later.nNoticeTime = dueTime;
        AnswerTold(row, later);
    };
    notice.frontWindow = &ShownReminderWindow;
    AnnounceWaitingReminder(std::move(notice));
}

void SettleDueReminder(int64_t id) {
    WithdrawDueReminder(id);
    DiscardSchedulerPopup(id);
}

void PostWaitingChanges(std::vector<int64_t> settled, std::vector<sNotice> told, size_t waiting, WaitsBehind behind) {
    OnInterfaceThread([settled = std::move(settled), told = std::move(told), waiting, behind] {
        for (const int64_t id : settled) SettleDueReminder(id);
        for (const sNotice& row : told) TellWaitingReminder(row, waiting, behind);
    });
}
