// SPDX-License-Identifier: MIT
#include "reminders/scheduler_popup.h"

#include <memory>

#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "desktop/front_window.h"
#include "desktop/reminder_notification.h"
#include "reminders/dlg_notice.h"
#include "reminders/scheduler_signal.h"

namespace {
struct PopupRequest {
    sNotice notice;
    std::atomic<bool> abandoned{false};  // the scheduler stopped waiting
    // Under TheSchedulerSignal():
    bool answered = false;
    NoticeAnswer answer;

    void Answer(NoticeAnswer value) {
        TheSchedulerSignal().Change([&] {
            if (answered) return;
            answered = true;
            answer = std::move(value);
        });
    }
};

NoticeAnswer AnswerOf(const CDlgNotice& dialog) {
    NoticeAnswer answer;
    answer.nState = dialog.m_nState;
    answer.sContent = dialog.m_sContent;
    answer.nInterval = dialog.m_nInterval;
    answer.nNoticeTime = dialog.m_nNoticeTime;
    return answer;
}

void ShowPopup(const std::shared_ptr<PopupRequest>& request) {
    if (request->abandoned) return;
    auto* dialog = new CDlgNotice(NoticeLockMode::HeldByScheduler);
    dialog->m_nState = 1;
    dialog->m_sContent = request->notice.noticeContent;
    dialog->m_nInterval = request->notice.noticeInterval;
    dialog->m_nNoticeTime = request->notice.noticeTime;

    QObject::connect(
        dialog, &QDialog::finished, dialog,
        [dialog, request] {
            request->Answer(AnswerOf(*dialog));
            dialog->deleteLater();
        },
        Qt::SingleShotConnection);
    // Destroyed unanswered (the application ending): the reminder stays as it was.
    QObject::connect(dialog, &QObject::destroyed, [request] { request->Answer(NoticeAnswer{}); });

    // A due reminder must be seen: above the other windows, with the focus.
    BringToFront(dialog);
    AnnounceDueReminder(dialog, QString::fromStdString(request->notice.noticeContent));
}
}  // namespace

std::optional<NoticeAnswer> PromptOnInterfaceThread(const sNotice& notice, const std::atomic<bool>& running) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || !running) return std::nullopt;

    auto request = std::make_shared<PopupRequest>();
    request->notice = notice;
    QMetaObject::invokeMethod(
        application, [request] { ShowPopup(request); }, Qt::QueuedConnection);

    bool answered = false;
    TheSchedulerSignal().Wait([&] { return (answered = request->answered) || !running; });
    if (!answered) {
        request->abandoned = true;
        return std::nullopt;
    }
    return std::move(request->answer);
}

void DiscardSchedulerPopups() {
    if (!QCoreApplication::instance()) return;
    QList<QPointer<CDlgNotice>> popups;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<CDlgNotice*>(window);
        if (dialog && dialog->IsSchedulerPopup()) popups.append(dialog);
    }
    for (const QPointer<CDlgNotice>& popup : popups) {
        if (popup) popup->Discard();
    }
}
