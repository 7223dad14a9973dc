// SPDX-License-Identifier: MIT
#include "reminders/due_popup.h"

#include <vector>

#include <QCoreApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QStringList>
#include <QPointer>
#include <QString>

#include "desktop/front_window.h"
#include "desktop/reminder_notification.h"
#include "reminders/dlg_notice.h"
#include "reminders/due_notice.h"
#include "reminders/stored_text.h"
#include "reminders/user_settings.h"

namespace {
NoticeAnswer AnswerOf(const CDlgNotice& dialog) {
    NoticeAnswer answer;
    answer.reply = ReplyOf(dialog.m_nState);
    answer.sContent = dialog.m_sContent;
    answer.nInterval = dialog.m_nInterval;
    answer.nNoticeTime = dialog.m_nNoticeTime;
    return answer;
}

// The notification answers through the pop-up, as if the user had answered there: the
// pass that waits for it stores the answer under the lock it holds.
DueReminderNotice NoticeFor(CDlgNotice* dialog, const DueReminder& reminder, const UserSettings& settings) {
    DueReminderNotice announced = DescribeDueReminder(reminder, settings);
    QPointer<CDlgNotice> guarded(dialog);
    announced.finish = [guarded] {
        if (guarded && guarded->isVisible()) guarded->OnFinish();
    };
    announced.snoozeUntil = [guarded](int32_t dueTime) {
        if (guarded && guarded->isVisible()) guarded->ContinueUntil(dueTime);
    };
    return announced;
}

// The same "later" choices from the keyboard: Ctrl+1 for the first, and on. Said after the
// reminder's text to assistive technology, as the pop-up's own buttons do not show them.
QString AddSnoozeKeys(CDlgNotice* dialog, const std::vector<SnoozeChoice>& choices) {
    QStringList said;
    for (size_t i = 0; i < choices.size() && i < 9; ++i) {
        const QKeySequence keys(QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_1 + static_cast<int>(i))));
        auto* shortcut = new QShortcut(keys, dialog);
        QObject::connect(shortcut, &QShortcut::activated, dialog,
                         [dialog, choice = choices[i]] { dialog->ContinueUntil(SnoozeUntil(choice, NowSeconds32())); });
        said << keys.toString(QKeySequence::NativeText) + QLatin1Char(' ') +
                    QCoreApplication::translate(kSnoozeTextContext, InfoOf(choices[i]).text);
    }
    return said.join(QStringLiteral(", "));
}
}  // namespace

CDlgNotice* OpenDuePopup(const DueReminder& reminder, std::function<void(NoticeAnswer)> onAnswer) {
    const sNotice& notice = reminder.notice;
    auto* dialog = new CDlgNotice(NoticeLockMode::HeldByScheduler);
    dialog->m_nState = 1;
    dialog->m_sContent = notice.noticeContent;
    dialog->m_nInterval = notice.noticeInterval;
    dialog->m_nNoticeTime = notice.noticeTime;
    const UserSettings settings = LoadUserSettings();
    const QString keys = AddSnoozeKeys(dialog, settings.snoozeChoices);
    // Read out when the pop-up comes: its caption says nothing of the reminder.
    dialog->setAccessibleName(QCoreApplication::translate("DuePopup", "到期提醒"));
    dialog->setAccessibleDescription(FromStoredText(notice.noticeContent) +
                                     (keys.isEmpty() ? QString() : QStringLiteral("\n") + keys));

    QObject::connect(
        dialog, &QDialog::finished, dialog,
        [dialog, onAnswer] {
            onAnswer(AnswerOf(*dialog));
            dialog->deleteLater();
        },
        Qt::SingleShotConnection);
    QObject::connect(dialog, &QObject::destroyed, [onAnswer] { onAnswer(NoticeAnswer{}); });

    // A due reminder must be seen: above the other windows, with the focus.
    BringToFront(dialog);
    AnnounceDueReminder(dialog, NoticeFor(dialog, reminder, settings));
    return dialog;
}
