// SPDX-License-Identifier: MIT
#include "desktop/reminder_actions.h"

#include <algorithm>
#include <cstdint>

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

namespace {
// "12 分钟前" (12 minutes ago), "3 小时前" (3 hours ago), "2 天前" (2 days ago): whole units, the
// largest that is at least one; empty under a minute.
QString HowLongAgo(int64_t seconds) {
    constexpr int64_t kMinute = 60, kHour = 60 * kMinute, kDay = 24 * kHour;
    const auto count = [](int64_t n) { return static_cast<int>(std::min<int64_t>(n, INT32_MAX)); };
    if (seconds >= kDay) return QCoreApplication::translate("ReminderNotification", "%n 天前", nullptr, count(seconds / kDay));
    if (seconds >= kHour)
        return QCoreApplication::translate("ReminderNotification", "%n 小时前", nullptr, count(seconds / kHour));
    if (seconds >= kMinute)
        return QCoreApplication::translate("ReminderNotification", "%n 分钟前", nullptr, count(seconds / kMinute));
    return {};
}
}  // namespace

QString ReminderSummary(int32_t dueTime, int32_t now) {
    const QDateTime due = QDateTime::fromSecsSinceEpoch(dueTime);
    const QLocale locale;
    const QString when = due.date() == QDateTime::fromSecsSinceEpoch(now).date()
                             ? locale.toString(due.time(), QLocale::ShortFormat)
                             : locale.toString(due, QLocale::ShortFormat);
    const QString ago = HowLongAgo(int64_t{now} - dueTime);
    if (ago.isEmpty()) return QCoreApplication::translate("ReminderNotification", "提醒：%1 到期").arg(when);
    return QCoreApplication::translate("ReminderNotification", "提醒：%1 到期，%2").arg(when, ago);
}

QString WaitingLine(bool behindWindow, size_t waiting) {
    const int count = static_cast<int>(std::min<size_t>(waiting, INT32_MAX));
    return behindWindow
               ? QCoreApplication::translate("ReminderNotification", "弹窗等提醒窗口关闭后出现，共 %n 条在等", nullptr,
                                             count)
               : QCoreApplication::translate("ReminderNotification", "弹窗排在另一条提醒之后，共 %n 条在等", nullptr,
                                             count);
}
