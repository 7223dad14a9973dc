// SPDX-License-Identifier: MIT
#include "data/notice_time.h"

#include <ctime>
#include <limits>

namespace {
// Converts between 32-bit epoch seconds and local calendar fields, and works out the first and
// last dates that may be picked. SplitLocalTime and LocalToEpoch are the two directions;
// ComposeLocalTime narrows the second to 32 bits. The date limits go through SplitLocalTime, so
// they depend on the process's time zone.
constexpr int32_t kDaySeconds = 24 * 60 * 60;
// Two days keep a whole local day inside the range whatever the zone and its daylight saving.
constexpr int32_t kDateMargin = 2 * kDaySeconds;
constexpr int32_t kLongestInterval = 3600;

LocalDateTime DateOnly(const LocalDateTime& local) {
    LocalDateTime date;
    date.year = local.year;
    date.month = local.month;
    date.day = local.day;
    return date;
}
}  // namespace

LocalDateTime SplitLocalTime(int64_t seconds) {
    const time_t t = static_cast<time_t>(seconds);
    std::tm parts{};
    LocalDateTime local;
    if (!localtime_r(&t, &parts)) return local;
    local.year = parts.tm_year + 1900;
    local.month = parts.tm_mon + 1;
    local.day = parts.tm_mday;
    local.hour = parts.tm_hour;
    local.minute = parts.tm_min;
    local.second = parts.tm_sec;
    return local;
}

int64_t LocalToEpoch(const LocalDateTime& local) {
    std::tm parts{};
    parts.tm_year = local.year - 1900;
    parts.tm_mon = local.month - 1;
    parts.tm_mday = local.day;
    parts.tm_hour = local.hour;
    parts.tm_min = local.minute;
    parts.tm_sec = local.second;
    // Lets mktime work out whether daylight saving applies on that date.
    parts.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&parts));
}

int32_t ComposeLocalTime(const LocalDateTime& local) {
    // Keeps the low 32 bits: 2147483648 becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(LocalToEpoch(local)));
}

std::string FormatLocalTime(int32_t seconds) {
    const time_t t = seconds;
    std::tm parts{};
    if (!localtime_r(&t, &parts)) return {};
    char text[64];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return std::string(text, length);
}

int32_t AddSeconds32(int32_t a, int32_t b) {
    // Added as unsigned, since signed overflow is undefined; the sum wraps round.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

LocalDateTime EarliestPickableDate() {
    return DateOnly(SplitLocalTime(std::numeric_limits<int32_t>::min() + kDateMargin));
}

LocalDateTime LatestPickableDate() {
    // 2147483647 - 3600 - 172800 = 2147307247, which is 17 January 2038 in UTC. A time on that day
    // plus the longest interval still fits in 32 bits.
    return DateOnly(SplitLocalTime(std::numeric_limits<int32_t>::max() - kLongestInterval - kDateMargin));
}
