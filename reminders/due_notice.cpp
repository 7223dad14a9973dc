// SPDX-License-Identifier: MIT
#include "reminders/due_notice.h"

#include "reminders/stored_text.h"
#include "reminders/user_settings.h"

DueReminderNotice DescribeDueReminder(const DueReminder& reminder, const UserSettings& settings) {
    DueReminderNotice notice;
    notice.reminder = DueReminderKey({reminder.origin, reminder.notice.ID});
    notice.text = FromStoredText(reminder.notice.noticeContent);
    notice.dueTime = reminder.notice.noticeTime;
    notice.snoozeChoices = settings.snoozeChoices;
    notice.sound = settings.sound;
    notice.ring = settings.ring;
    return notice;
}

QString DueReminderKey(const ReminderName& name) {
    const char* const origin = name.first == AlarmOrigin::Store ? "reminder" : "followed";
    return QStringLiteral("%1:%2").arg(QLatin1String(origin)).arg(name.second);
}
