// SPDX-License-Identifier: MIT
// The hand-off between the scheduler thread and the user-interface thread, where every
// window lives: the pop-up of a due reminder is shown there, and the scheduler waits for
// its answer.
#pragma once

#include <atomic>
#include <functional>
#include <optional>

#include "data/notice.h"
#include "reminders/notice_pass.h"
#include "reminders/waiting_reminders.h"

// Scheduler thread: asks the user-interface thread to show `reminder` and sleeps until the
// answer comes or `running` is cleared through TheSchedulerSignal(). Meanwhile `whileWaiting`
// runs on this thread once the pop-up has been asked for, and again each time
// `interrupted` (asked under TheSchedulerSignal()) turns true; it must make `interrupted`
// false again. nullopt once `running` is false (the pop-up is then left for
// DiscardSchedulerPopups) or when there is no application.
std::optional<NoticeAnswer> PromptOnInterfaceThread(const DueReminder& reminder, const std::atomic<bool>& running,
                                                    const std::function<bool()>& interrupted = {},
                                                    const std::function<void()>& whileWaiting = {});

// User-interface thread: ends every pop-up shown for the scheduler, storing nothing.
void DiscardSchedulerPopups();
// The same for the pop-up of the reminder `name`, if it is up.
void DiscardSchedulerPopup(const ReminderName& name);
