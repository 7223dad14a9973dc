// SPDX-License-Identifier: MIT
// The values of --at, --every, --repeat and reminder IDs.
#pragma once

#include <cstdint>
#include <string>

// The forms people type, in local time unless an offset is given:
//   "2026-12-24 17:30[:SS]", "2026-12-24T17:30[:SS][Z|+08:00|+0800]"
//   "17:30" (today, or tomorrow once past), "+10m", "+2h", "+1d"
//   "today 9:00", "tomorrow 09:00", "明天 09:00", "后天 8:30", "今天 18:00"
//   "monday 9:00", "mon 9:00", "周一 9:00", "星期一 9:00" (the next such day still ahead)
// False with `error` for anything else, an impossible date, or one whose due time (with
// any interval) would not fit the store. `now` is the time "today" and "+" count from.
bool ParseAtOption(const std::string& text, int32_t now, int32_t& seconds, std::string& error);

// Whole minutes from the interval list (5, 10, 15, 20, 30, 60) or "none" (-1).
bool ParseEveryOption(const std::string& text, int32_t& interval, std::string& error);

bool ParseReminderId(const std::string& text, int64_t& id, std::string& error);
