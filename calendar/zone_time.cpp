// SPDX-License-Identifier: MIT
#include "calendar/zone_time.h"

#include <ctime>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "calendar/windows_zones.h"
#include "data/notice_time.h"

namespace {

// Converts between wall-clock times and epoch seconds, and finds zones by name. IcalTimeToEpoch
// picks the zone a time is read in and hands all but UTC times to WallTimeToEpoch, which tries the
// offsets in force a day before and a day after and keeps one that proves consistent. A null zone
// goes through the C library's local time, any other through libical.
constexpr int64_t kDay = 24 * 60 * 60;

// Days from 1970-01-01 to a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so a leap day falls at the end of its year; January and
    // February belong to the year before.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to land in the era
    // below.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01: y is 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468
    // gives 0.
    return era * 146097 + doe - 719468;
}

// Seconds east of UTC in `zone` (null: the user's own) at the instant `utc`.
int64_t OffsetAt(int64_t utc, icaltimezone* zone) {
    if (zone == nullptr) {
        const time_t t = static_cast<time_t>(utc);
        std::tm parts{};
        return localtime_r(&t, &parts) ? parts.tm_gmtoff : 0;
    }
    icaltimetype at = icaltime_from_timet_with_zone(static_cast<time_t>(utc), 0, icaltimezone_get_utc_timezone());
    int daylight = 0;
    return icaltimezone_get_utc_offset_of_utc_time(zone, &at, &daylight);
}

}  // namespace

int64_t WallTimeToEpoch(const icaltimetype& wall, icaltimezone* zone) {
    // The wall time read as if it were UTC; subtracting the right offset gives the true instant.
    const int64_t naive =
        DaysFromCivil(wall.year, wall.month, wall.day) * kDay + wall.hour * 3600 + wall.minute * 60 + wall.second;
    // The offsets a day either side; a clock change lies between them, if any.
    const int64_t before = OffsetAt(naive - kDay, zone);
    const int64_t after = OffsetAt(naive + kDay, zone);
    const int64_t early = naive - before;
    const int64_t late = naive - after;
    // A candidate holds only if the zone really has, at that instant, the offset used to compute
    // it.
    const bool earlyHolds = OffsetAt(early, zone) == before;
    const bool lateHolds = OffsetAt(late, zone) == after;
    // With offsets +2 then +1 and a change at 01:00 UTC, 02:30 gives 00:30 and 01:30 UTC; both
    // hold, and 00:30 wins. Without a change the two are equal.
    if (earlyHolds && lateHolds) return early < late ? early : late;  // repeated: the first
    if (earlyHolds) return early;
    if (lateHolds) return late;
    // With +1 then +2 at 01:00 UTC, 02:30 gives 01:30 and 00:30 UTC and neither holds; 01:30 UTC
    // is returned, which clocks there show as 03:30.
    return early;  // skipped: the offset before the change
}

icaltimetype EpochToWallTime(int64_t epoch, icaltimezone* zone) {
    if (zone != nullptr) {
        // libical converts the fields to `zone` but leaves the UTC zone set, which would
        // write the wall time with a Z.
        icaltimetype wall = icaltime_from_timet_with_zone(static_cast<time_t>(epoch), 0, zone);
        wall.zone = zone;
        return wall;
    }
    const LocalDateTime local = SplitLocalTime(epoch);
    icaltimetype wall = icaltime_null_time();
    wall.year = local.year;
    wall.month = local.month;
    wall.day = local.day;
    wall.hour = local.hour;
    wall.minute = local.minute;
    wall.second = local.second;
    return wall;
}

namespace {

icaltimezone* LookUpZone(const char* tzid) {
    if (icaltimezone* zone = icaltimezone_get_builtin_timezone_from_tzid(tzid)) return zone;
    std::string_view name = tzid;
    // Some writers quote the name or add a leading slash for a "global" zone.
    while (!name.empty() && (name.front() == '/' || name.front() == '"')) name.remove_prefix(1);
    while (!name.empty() && name.back() == '"') name.remove_suffix(1);
    const std::string plain(name);
    if (icaltimezone* zone = icaltimezone_get_builtin_timezone(plain.c_str())) return zone;
    if (const char* iana = IanaZoneForWindowsName(name)) return icaltimezone_get_builtin_timezone(iana);
    return nullptr;
}

}  // namespace

// libical looks a name up anew each time, and a calendar names the same few zones in
// every item; its built-in zones live as long as the process, so their addresses keep.
icaltimezone* ZoneForName(const char* tzid) {
    if (tzid == nullptr || *tzid == '\0') return nullptr;
    static std::mutex mutex;
    static std::unordered_map<std::string, icaltimezone*> known;
    constexpr size_t kMostNames = 256;  // a file of made-up names is looked up all the same
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto found = known.find(tzid); found != known.end()) return found->second;
    icaltimezone* zone = LookUpZone(tzid);
    if (known.size() < kMostNames) known.emplace(tzid, zone);
    return zone;
}

int64_t IcalTimeToEpoch(const icaltimetype& t, icaltimezone* floatingZone) {
    if (icaltime_is_utc(t)) return static_cast<int64_t>(icaltime_as_timet(t));
    icaltimetype wall = t;
    if (t.is_date) wall.hour = wall.minute = wall.second = 0;
    // A date ignores any zone attached to it and means midnight in `floatingZone`. The cast is
    // needed because libical stores the zone as const but takes it non-const.
    return WallTimeToEpoch(wall, t.zone != nullptr && !t.is_date ? const_cast<icaltimezone*>(t.zone) : floatingZone);
}
