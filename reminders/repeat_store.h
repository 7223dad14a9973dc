// SPDX-License-Identifier: MIT
// Repeating reminders written and read by the helper: a reminder's row and its series
// (table RECURRENCE beside INFO) in one transaction, on a connection of the tools' kind,
// since the helper's own store keeps INFO only. The caller holds g_lockNotice.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "data/notice.h"
#include "data/notice_db.h"

// Stores `notice` (a new one when its ID is -1, which is then set) with `series`. False
// with `error` naming the cause; nothing is written then.
bool StoreRepeatingReminder(sNotice& notice, const RepeatSeries& series, std::string& error);

// The series of every repeating reminder, by ID; empty when there is none or the store
// cannot be read.
std::map<int64_t, RepeatSeries> ReadRepeatSeries();
