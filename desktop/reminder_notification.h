// SPDX-License-Identifier: MIT
// A desktop notification of a due reminder, through the freedesktop Notifications
// interface on the session bus: one for each reminder, from the moment it comes due until
// it is answered. Its default action brings its pop-up (or, while that waits, the window
// it waits behind) to the front; its other actions answer it ("完成任务" (Done), or later at a
// chosen time) where the server offers actions. A reminder whose pop-up waits is told so;
// once the pop-up comes up the same notification follows it, and goes when it goes.
// Where no server plays the reminder's sound, the helper rings itself until the last
// ringing reminder is answered. Without a session bus or a notification server only the
// ring is added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "data/snooze_choice.h"
#include "desktop/alarm_sound.h"

class QWidget;

// Where a reminder's pop-up waits.
struct PopupQueue {
    bool behindWindow = false;  // a reminder dialog or the task list, else another pop-up
    size_t waiting = 1;         // reminders that wait for their pop-up, this one among them
};

struct DueReminderNotice {
    QString reminder;  // names the reminder, one notification each; empty: none to follow
    QString text;
    int32_t dueTime = 0;
    std::vector<SnoozeChoice> snoozeChoices;  // offered as actions, in this order
    bool sound = true;                        // false: silent, the server's sound too
    ReminderSound ring;                       // what rings, by the server or the helper
    std::optional<PopupQueue> queued;         // while its pop-up waits
    // What the actions do; each answers the reminder.
    std::function<void()> finish;
    std::function<void(int32_t dueTime)> snoozeUntil;
    // While queued: the window its pop-up waits behind, or null.
    std::function<QWidget*()> frontWindow;
};

// User-interface thread only. `popup` is the shown pop-up of the reminder; a notification
// told for it while it waited is changed to say so, without ringing again.
void AnnounceDueReminder(QWidget* popup, DueReminderNotice notice);
// The reminder is due and its pop-up waits (`notice.queued`).
void AnnounceWaitingReminder(DueReminderNotice notice);
// It was answered or changed where its notification does not see it: the notification goes,
// and its ring.
void WithdrawDueReminder(const QString& reminder);
