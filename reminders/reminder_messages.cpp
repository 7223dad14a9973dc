// SPDX-License-Identifier: MIT
#include "reminders/reminder_messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

namespace {
// Shows one of the messages below on the user-interface thread, from any thread.
void ShowFromAnyThread(void (*show)(QWidget*)) {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application) return;
    QMetaObject::invokeMethod(
        application, [show] { show(nullptr); }, Qt::QueuedConnection);
}
}  // namespace

void ShowReminderMessage(QWidget* over, const QString& text) {
    auto* box =
        new QMessageBox(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, over);
    box->setObjectName(QStringLiteral("messageBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (over) {
        box->open();
        return;
    }
    // Said after its window has closed (a due reminder's answer): it must still be seen.
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->show();
    box->raise();
    box->activateWindow();
}

void AskReminderQuestion(QWidget* over, const QString& question, std::function<void()> onYes) {
    auto* box = new QMessageBox(QMessageBox::Question, QGuiApplication::applicationDisplayName(), question,
                                QMessageBox::Yes | QMessageBox::No, over);
    box->setObjectName(QStringLiteral("questionBox"));
    // It may quote a reminder, whose "<b>" is text, not markup.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDefaultButton(QMessageBox::Yes);
    QObject::connect(box, &QMessageBox::finished, box, [box, onYes = std::move(onYes)] {
        if (box->clickedButton() == box->button(QMessageBox::Yes)) onYes();
    });
    box->open();
}

void ShowStoreRefused(QWidget* over) {
    ShowReminderMessage(over, QCoreApplication::translate("CDlgNotice", "提醒保存失败"));
}

void ShowStoreRefusedFromAnyThread() { ShowFromAnyThread(&ShowStoreRefused); }

void ShowChangedElsewhere(QWidget* over) {
    ShowReminderMessage(over, QCoreApplication::translate("CDlgNotice", "这条提醒已在别处更改，这次的更改未保存"));
}

void ShowChangedElsewhereFromAnyThread() { ShowFromAnyThread(&ShowChangedElsewhere); }
