// SPDX-License-Identifier: MIT
#include "reminders/waiting_notices.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "desktop/reminder_notification.h"
#include "reminders/due_notice.h"
#include "reminders/reminder_windows.h"
#include "reminders/scheduler_popup.h"
#include "reminders/user_settings.h"

namespace {
void OnInterfaceThread(std::function<void()> work) {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
    }
}
}  // namespace

void TellWaitingReminder(const DueReminder& reminder, size_t waiting, WaitsBehind behind, const ToldAnswer& answer) {
    DueReminderNotice notice = DescribeDueReminder(reminder, LoadUserSettings());
    notice.queued = PopupQueue{behind == WaitsBehind::Window, waiting};
    notice.finish = [reminder, answer] {
        NoticeAnswer finished;
        finished.reply = NoticeReply::Finish;
        answer(reminder, finished);
    };
    // Later, as the pop-up's "later" keys do, with the text and the interval as they are.
    notice.snoozeUntil = [reminder, answer](int32_t dueTime) {
        NoticeAnswer later;
        later.reply = NoticeReply::Continue;
        later.sContent = reminder.notice.noticeContent;
        later.nInterval = reminder.notice.noticeInterval;
        later.nNoticeTime = dueTime;
        answer(reminder, later);
    };
    notice.frontWindow = &ShownReminderWindow;
    AnnounceWaitingReminder(std::move(notice));
}

void SettleDueReminder(const ReminderName& name) {
    WithdrawDueReminder(DueReminderKey(name));
    DiscardSchedulerPopup(name);
}

void PostWaitingChanges(std::vector<ReminderName> settled, std::vector<DueReminder> told, size_t waiting,
                        WaitsBehind behind, ToldAnswer answer) {
    OnInterfaceThread([settled = std::move(settled), told = std::move(told), waiting, behind, answer] {
        for (const ReminderName& name : settled) SettleDueReminder(name);
        for (const DueReminder& reminder : told) TellWaitingReminder(reminder, waiting, behind, answer);
    });
}

void PostSettled(const ReminderName& name) {
    OnInterfaceThread([name] { SettleDueReminder(name); });
}
