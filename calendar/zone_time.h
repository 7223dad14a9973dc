// SPDX-License-Identifier: MIT
// Wall-clock times of a calendar as seconds since the epoch, read by RFC 5545 3.3.5:
// a time that a clock change skips is read with the offset before the change, a time
// it repeats is its first occurrence. The same rule for a named zone and for the
// user's own zone, so a floating time agrees with the same time written with a zone.
#pragma once

#include <cstdint>

#include <libical/ical.h>

// `wall` (its date and time fields) in `zone`; a null zone is the user's own.
int64_t WallTimeToEpoch(const icaltimetype& wall, icaltimezone* zone);

// `epoch` as wall-clock time in `zone` (null: the user's own), with that zone set.
icaltimetype EpochToWallTime(int64_t epoch, icaltimezone* zone);

// A zone for a TZID that no VTIMEZONE of the file defines: an IANA name (also with
// libical's prefix) or a Windows name. Null when unknown.
icaltimezone* ZoneForName(const char* tzid);

// Any date-time of the file in seconds: UTC as it is, a zoned time in its zone, a
// floating time or a date in `floatingZone` (null: the user's own zone).
int64_t IcalTimeToEpoch(const icaltimetype& t, icaltimezone* floatingZone);
