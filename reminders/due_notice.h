// SPDX-License-Identifier: MIT
// What a due reminder's notification says of it: the reminder, its text and due time, and
// the choices and sound the user's settings give. The caller adds what its actions do.
#pragma once

#include "data/notice.h"
#include "desktop/reminder_notification.h"

struct UserSettings;

DueReminderNotice DescribeDueReminder(const sNotice& reminder, const UserSettings& settings);
