// SPDX-License-Identifier: MIT
// What the desktop is told of due reminders whose pop-up waits: a notification of their
// own at their time (with the ring), whose actions answer them at once, and its withdrawal
// once they are answered anywhere. User-interface thread unless said otherwise.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "reminders/notice_pass.h"
#include "reminders/waiting_reminders.h"

enum class WaitsBehind {
    Popup,   // another reminder's pop-up is up
    Window,  // a reminder dialog, the task list or another reminder window is open
};

// Stores an answer given on the notification of a told reminder, where its origin keeps it.
using ToldAnswer = std::function<void(const DueReminder&, const NoticeAnswer&)>;

// `reminder` came due while its pop-up waits, `waiting` reminders with it.
void TellWaitingReminder(const DueReminder& reminder, size_t waiting, WaitsBehind behind, const ToldAnswer& answer);

// The reminder is no longer due as it was told or shown: its notification goes, and its
// pop-up, if up, goes without an answer (the next pass reads it anew).
void SettleDueReminder(const ReminderName& name);

// Any thread: hands a look's outcome to the user-interface thread, settled ones first.
void PostWaitingChanges(std::vector<ReminderName> settled, std::vector<DueReminder> told, size_t waiting,
                        WaitsBehind behind, ToldAnswer answer);

// Any thread: SettleDueReminder on the user-interface thread.
void PostSettled(const ReminderName& name);
