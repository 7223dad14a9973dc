// SPDX-License-Identifier: MIT
#include "reminders/due_popup.h"

#include <QString>

#include "desktop/front_window.h"
#include "desktop/reminder_notification.h"
#include "reminders/dlg_notice.h"

namespace {
NoticeAnswer AnswerOf(const CDlgNotice& dialog) {
    NoticeAnswer answer;
    answer.nState = dialog.m_nState;
    answer.sContent = dialog.m_sContent;
    answer.nInterval = dialog.m_nInterval;
    answer.nNoticeTime = dialog.m_nNoticeTime;
    return answer;
}
}  // namespace

CDlgNotice* OpenDuePopup(const sNotice& notice, std::function<void(NoticeAnswer)> onAnswer) {
    auto* dialog = new CDlgNotice(NoticeLockMode::HeldByScheduler);
    // ApplyNoticeAnswer treats 1 as no answer, so a dialog that finishes with this value untouched
    // leaves the reminder as it is.
    dialog->m_nState = 1;
    dialog->m_sContent = notice.noticeContent;
    dialog->m_nInterval = notice.noticeInterval;
    dialog->m_nNoticeTime = notice.noticeTime;

    QObject::connect(
        dialog, &QDialog::finished, dialog,
        [dialog, onAnswer] {
            onAnswer(AnswerOf(*dialog));
            // Deletion waits for the event loop because the dialog is still emitting finished
            // here.
            dialog->deleteLater();
        },
        Qt::SingleShotConnection);
    // When destroyed is emitted the CDlgNotice part is already gone, so this handler must not read
    // the dialog. It also runs after an answered dialog is deleted, as a second call.
    QObject::connect(dialog, &QObject::destroyed, [onAnswer] { onAnswer(NoticeAnswer{}); });

    // A due reminder must be seen: above the other windows, with the focus.
    BringToFront(dialog);
    AnnounceDueReminder(dialog, QString::fromStdString(notice.noticeContent));
    return dialog;
}
