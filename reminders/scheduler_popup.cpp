// SPDX-License-Identifier: MIT
#include "reminders/scheduler_popup.h"

#include <memory>

#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "reminders/dlg_notice.h"
#include "reminders/due_popup.h"
#include "reminders/scheduler_signal.h"

namespace {
struct PopupRequest {
    DueReminder reminder;
    std::atomic<bool> abandoned{false};  // the scheduler stopped waiting
    // Under TheSchedulerSignal():
    bool answered = false;
    NoticeAnswer answer;

    void Answer(NoticeAnswer value) {
        TheSchedulerSignal().Change([&] {
            // The first answer stays; later ones are dropped.
            if (answered) return;
            answered = true;
            answer = std::move(value);
        });
    }
};

// The pop-up shown for the scheduler and its reminder; passes show one at a time.
struct ShownPopup {
    QPointer<CDlgNotice> dialog;
    ReminderName name;
};
ShownPopup& Shown() {
    static ShownPopup shown;
    return shown;
}

void ShowPopup(const std::shared_ptr<PopupRequest>& request) {
    if (request->abandoned) return;
    Shown().dialog =
        OpenDuePopup(request->reminder, [request](NoticeAnswer answer) { request->Answer(std::move(answer)); });
    Shown().name = {request->reminder.origin, request->reminder.notice.ID};
}
}  // namespace

std::optional<NoticeAnswer> PromptOnInterfaceThread(const DueReminder& reminder, const std::atomic<bool>& running,
                                                    const std::function<bool()>& interrupted,
                                                    const std::function<void()>& whileWaiting) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || !running) return std::nullopt;

    auto request = std::make_shared<PopupRequest>();
    request->reminder = reminder;
    QMetaObject::invokeMethod(
        application, [request] { ShowPopup(request); }, Qt::QueuedConnection);

    bool answered = false;
    for (;;) {
        if (whileWaiting) whileWaiting();
        TheSchedulerSignal().Wait(
            [&] { return (answered = request->answered) || !running || (interrupted && interrupted()); });
        if (answered || !running) break;
    }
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

void DiscardSchedulerPopup(const ReminderName& name) {
    const ShownPopup& shown = Shown();
    if (shown.dialog && shown.name == name) shown.dialog->Discard();
}
