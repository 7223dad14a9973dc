// SPDX-License-Identifier: MIT
// The times people type for a reminder, read the one way `tavro add --at`, `tavro edit
// --at` and the helper's quick add all read them. No Qt.
#pragma once

#include <cstdint>
#include <string>

// The forms people type, in local time unless an offset is given:
//   "2026-12-24 17:30[:SS]", "2026-12-24T17:30[:SS][Z|+08:00|+0800]"
//   "17:30" (today, or tomorrow once past), "+10m", "+2h", "+1d"
//   "today 9:00", "tomorrow 09:00", "明天 09:00", "后天 8:30", "今天 18:00"
//   "monday 9:00", "mon 9:00", "周一 9:00", "星期一 9:00" (the next such day still ahead)
// Not ok, with `error`, for anything else, an impossible date, or one whose due time (with
// any interval) would not fit the store. `now` is the time "today" and "+" count from.
struct TypedTime {
    bool ok = false;
    // Written as a time, though it may name none that can be kept (2025-02-30 10:00, a
    // year past 2038): `error` then says why. False for words that are no time at all.
    bool timeForm = false;
    int32_t seconds = 0;
    std::string error;
};
TypedTime ReadTypedTime(const std::string& text, int32_t now);

// ReadTypedTime for a command-line option: false with `error`.
bool ParseAtOption(const std::string& text, int32_t now, int32_t& seconds, std::string& error);
