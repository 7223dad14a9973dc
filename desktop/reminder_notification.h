// SPDX-License-Identifier: MIT
// A desktop notification beside the pop-up of a due reminder, through the freedesktop
// Notifications interface on the session bus. The pop-up stays where the user answers;
// the notification's default action brings it to the front, its other actions answer it
// ("完成任务", or later at a chosen time) where the server offers actions, and the
// notification is withdrawn when the pop-up goes. Where no server plays the reminder's
// sound, the helper rings itself until the pop-up goes. Without a session bus or a
// notification server only the sound is added to the pop-up.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QString>

#include "data/snooze_choice.h"
#include "desktop/alarm_sound.h"

class QWidget;

struct DueReminderNotice {
    QString text;
    int32_t dueTime = 0;
    std::vector<SnoozeChoice> snoozeChoices;  // offered as actions, in this order
    bool sound = true;                        // false: silent, the server's sound too
    ReminderSound ring;                       // what rings, by the server or the helper
    // What the actions do; each answers the pop-up, which then goes.
    std::function<void()> finish;
    std::function<void(int32_t dueTime)> snoozeUntil;
};

// User-interface thread only. `popup` is the shown pop-up of the reminder.
void AnnounceDueReminder(QWidget* popup, DueReminderNotice notice);
