// SPDX-License-Identifier: MIT
// What a due reminder's notification says of it: which reminder it is, its text and due
// time, and the choices and sound the user's settings give. The caller adds what its
// actions do.
#pragma once

#include <QString>

#include "desktop/reminder_notification.h"
#include "reminders/waiting_reminders.h"

struct UserSettings;

DueReminderNotice DescribeDueReminder(const DueReminder& reminder, const UserSettings& settings);

// The notification's name of a reminder: one per reminder of each origin.
QString DueReminderKey(const ReminderName& name);
