// SPDX-License-Identifier: MIT
#include "reminders/due_notice.h"

#include "reminders/stored_text.h"
#include "reminders/user_settings.h"

DueReminderNotice DescribeDueReminder(const sNotice& reminder, const UserSettings& settings) {
    DueReminderNotice notice;
    notice.reminder = reminder.ID;
    notice.text = FromStoredText(reminder.noticeContent);
    notice.dueTime = reminder.noticeTime;
    notice.snoozeChoices = settings.snoozeChoices;
    notice.sound = settings.sound;
    return notice;
}
