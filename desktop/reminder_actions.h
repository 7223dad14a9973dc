// SPDX-License-Identifier: MIT
// The actions of a due reminder's notification beside its default one: "完成任务" (Done) and the
// chosen "later" times, and the summary line that says what the notification is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "data/snooze_choice.h"

struct ReminderAction {
    enum class Kind { Finish, Snooze };
    Kind kind = Kind::Finish;
    SnoozeChoice snooze = SnoozeChoice::TenMinutes;  // with Snooze
};

// Key and label pairs, flat as the Notify call takes them: finishing first, then `snoozes`.
QStringList ReminderActionList(const std::vector<SnoozeChoice>& snoozes);
// The action of a key from ReminderActionList; nullopt for any other key.
std::optional<ReminderAction> ReminderActionOf(const QString& key);

// "提醒：14:05 到期" (Reminder: due 14:05), with the date too when the reminder was not due today (`now`), and
// how long ago once it is a minute late or more: "提醒：14:05 到期，12 分钟前" (Reminder: due 14:05, 12 minutes ago).
QString ReminderSummary(int32_t dueTime, int32_t now);

// The line that says a reminder's pop-up waits, behind another reminder's pop-up or behind
// an open reminder window, and how many reminders wait with it.
QString WaitingLine(bool behindWindow, size_t waiting);
