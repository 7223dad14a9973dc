// SPDX-License-Identifier: MIT
#include "desktop/reminder_actions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

namespace {
// Encodes a notification's actions as string keys and decodes them again, so no table of offered
// actions has to be kept. The list writer and the key reader share these constants and must change
// together.
const QString kFinishKey = QStringLiteral("finish");
const QString kSnoozePrefix = QStringLiteral("snooze:");
}  // namespace

QStringList ReminderActionList(const std::vector<SnoozeChoice>& snoozes) {
    QStringList actions{kFinishKey, QCoreApplication::translate("ReminderNotification", "完成任务")};
    for (const SnoozeChoice choice : snoozes) {
        const SnoozeChoiceInfo& info = InfoOf(choice);
        actions << kSnoozePrefix + QString::fromLatin1(info.key)
                << QCoreApplication::translate(kSnoozeTextContext, info.text);
    }
    return actions;
}

std::optional<ReminderAction> ReminderActionOf(const QString& key) {
    // A default ReminderAction means Finish; its snooze field has no meaning then.
    if (key == kFinishKey) return ReminderAction{};
    if (!key.startsWith(kSnoozePrefix)) return std::nullopt;
    // The prefix is 7 characters long, so what follows the colon goes to the lookup, and an
    // unknown rest gives nullopt.
    const auto choice = SnoozeChoiceFromKey(key.mid(kSnoozePrefix.size()).toStdString());
    if (!choice) return std::nullopt;
    return ReminderAction{ReminderAction::Kind::Snooze, *choice};
}

QString ReminderSummary(int32_t dueTime, int32_t now) {
    const QDateTime due = QDateTime::fromSecsSinceEpoch(dueTime);
    const QLocale locale;
    // Calendar days are compared, not elapsed time: due at 23:59 and shown at 00:01, the summary
    // carries the date.
    const QString when = due.date() == QDateTime::fromSecsSinceEpoch(now).date()
                             ? locale.toString(due.time(), QLocale::ShortFormat)
                             : locale.toString(due, QLocale::ShortFormat);
    return QCoreApplication::translate("ReminderNotification", "提醒：%1 到期").arg(when);
}
