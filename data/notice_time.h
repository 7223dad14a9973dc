// SPDX-License-Identifier: MIT
// Reminder times: signed 32-bit seconds since the epoch, shown and entered as local time.
#pragma once

#include <cstdint>
#include <string>

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const LocalDateTime&) const = default;
};

// `seconds` as local date and time; 1970-01-01 00:00:00 when the system cannot say (a time
// far outside its calendar). Any 64-bit time, so calendar times beyond the fields' range too.
LocalDateTime SplitLocalTime(int64_t seconds);

// A local date and time as seconds since the epoch, daylight saving decided by the
// system; the full result, and the same cut to 32 bits as the time fields keep it.
int64_t LocalToEpoch(const LocalDateTime& local);
int32_t ComposeLocalTime(const LocalDateTime& local);

// "%Y-%m-%d %H:%M:%S" in local time.
std::string FormatLocalTime(int32_t seconds);

// a + b with the wrap-around of 32-bit arithmetic, as the time fields have always added.
int32_t AddSeconds32(int32_t a, int32_t b);

// The first and last local dates the pickers offer: every moment of them, less one
// second ("不提醒" (No reminder)) or plus the longest interval, fits the 32-bit time fields, so a
// picked date never wraps around. Only year, month and day are set.
LocalDateTime EarliestPickableDate();
LocalDateTime LatestPickableDate();
