// SPDX-License-Identifier: MIT
// Date-time properties of a component read as seconds, with the zone rules of one
// calendar: its VTIMEZONEs, zones named by IANA or Windows names, and for floating
// times its X-WR-TIMEZONE or else the user's own zone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <libical/ical.h>

class OwnCalendars;

struct CalendarZones {
    icalcomponent* calendar = nullptr;  // the VCALENDAR whose VTIMEZONEs apply
    // Its VTIMEZONEs, found once: looking for them among its children each time would
    // take as long as the calendar has items.
    std::vector<icalcomponent*> timezones;
    icaltimezone* floatingZone = nullptr;  // X-WR-TIMEZONE; null: the user's own zone
    std::string floatingZoneName;          // its name as the calendar wrote it
    // Where the series made of its items are read, with their zones parsed once; null:
    // each on its own.
    OwnCalendars* ownCalendars = nullptr;
};

// The zones of `calendar` (X-WR-TIMEZONE read; unknown names fall back to the user's zone).
CalendarZones ZonesOf(icalcomponent* calendar);

// The VTIMEZONE of `zones` named `tzid`, or null.
icalcomponent* TimezoneNamed(const CalendarZones& zones, const std::string& tzid);

enum class TimeRead { Ok, UnknownZone, NotReal };

// The value of a DATE or DATE-TIME property `prop` of `comp` as seconds; `zone` (may be
// null) is set to the zone the value was written in, `tzid` to the name it gave.
TimeRead ReadPropertyTime(icalproperty* prop, icalcomponent* comp, const CalendarZones& zones, int64_t& seconds,
                          icaltimetype* wall = nullptr, icaltimezone** zone = nullptr);

// An icaltimetype read from a property of `comp`, with its zone resolved (null for
// floating and dates); false for an unknown zone.
bool ResolvedTime(icalproperty* prop, icalcomponent* comp, icaltimetype& t, icaltimezone*& zone);

// Seconds as a 32-bit time field; false outside 1901..2038.
bool FitsTimeField(int64_t seconds);
