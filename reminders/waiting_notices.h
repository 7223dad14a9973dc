// SPDX-License-Identifier: MIT
// What the desktop is told of due reminders whose pop-up waits: a notification of their
// own at their time (with the ring), whose actions answer them in the store at once, and
// its withdrawal once they are answered anywhere. User-interface thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "data/notice.h"

enum class WaitsBehind {
    Popup,   // another reminder's pop-up is up
    Window,  // a reminder dialog or the task list is open
};

// `row` came due while its pop-up waits, `waiting` reminders with it.
void TellWaitingReminder(const sNotice& row, size_t waiting, WaitsBehind behind);

// The reminder is no longer due as it was told or shown: its notification goes, and its
// pop-up, if up, goes without an answer (the next pass reads it anew).
void SettleDueReminder(int64_t id);

// Any thread: hands a look's outcome to the user-interface thread, settled ones first.
void PostWaitingChanges(std::vector<int64_t> settled, std::vector<sNotice> told, size_t waiting, WaitsBehind behind);
