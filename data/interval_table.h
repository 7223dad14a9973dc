// SPDX-License-Identifier: MIT
// The repeat intervals the reminder dialog offers, in the order of its combo box.
#pragma once

#include <cstdint>

constexpr int kIntervalCount = 7;
constexpr int kNoReminderIndex = 6;  // "不提醒" (No reminder)
constexpr int32_t kNoReminderInterval = -1;
// The translation context of the interval texts.
inline constexpr char kIntervalTextContext[] = "Interval";

// UTF-8 text of combo index `index`, or null outside 0..6.
const char* IntervalText(int index);

// Seconds of combo index `index`: 300 to 3600, or -1 for "不提醒", for no selection
// (-1) and for any index outside the table.
int32_t IntervalFromIndex(int index);

// The combo index that shows `interval`: its whole minutes (rounded toward zero)
// 5, 10, 15, 20, 30 or 60 select 0 to 5; anything else selects "不提醒".
int IndexForInterval(int32_t interval);
