// SPDX-License-Identifier: MIT
#include "calendar/ical_times.h"

#include <limits>

#include "calendar/ical_component.h"
#include "calendar/zone_time.h"

CalendarZones ZonesOf(icalcomponent* calendar) {
    CalendarZones zones;
    zones.calendar = calendar;
    for (icalcomponent* vtz = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT); vtz;
         vtz = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        zones.timezones.push_back(vtz);
    }
    if (const char* value = XPropertyValue(calendar, "X-WR-TIMEZONE")) {
        icaltimezone* zone = icalcomponent_get_timezone(calendar, value);
        if (zone == nullptr) zone = ZoneForName(value);
        if (zone != nullptr) {
            zones.floatingZone = zone;
            zones.floatingZoneName = value;
        }
    }
    return zones;
}

icalcomponent* TimezoneNamed(const CalendarZones& zones, const std::string& tzid) {
    for (icalcomponent* vtz : zones.timezones) {
        icalproperty* id = icalcomponent_get_first_property(vtz, ICAL_TZID_PROPERTY);
        if (id && tzid == icalproperty_get_tzid(id)) return vtz;
    }
    return nullptr;
}

bool ResolvedTime(icalproperty* prop, icalcomponent* comp, icaltimetype& t, icaltimezone*& zone) {
    t = icalproperty_get_datetime_with_component(prop, comp);
    zone = icaltime_is_utc(t) ? icaltimezone_get_utc_timezone() : const_cast<icaltimezone*>(t.zone);
    if (icalparameter* tzid = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER)) {
        if (zone == nullptr) zone = ZoneForName(icalparameter_get_tzid(tzid));
        // A zone that is named but unknown is a failure: read as floating, the time could be hours
        // off.
        if (zone == nullptr) return false;
        t.zone = zone;
    }
    // Done after the lookup, so a date with an unknown TZID has already failed above.
    if (t.is_date) zone = nullptr;
    return true;
}

TimeRead ReadPropertyTime(icalproperty* prop, icalcomponent* comp, const CalendarZones& zones, int64_t& seconds,
                          icaltimetype* wallOut, icaltimezone** zoneOut) {
    icaltimetype t;
    icaltimezone* zone = nullptr;
    if (!ResolvedTime(prop, comp, t, zone)) return TimeRead::UnknownZone;
    // The parser takes a 13th month or a 30th of February and rolls it over.
    const bool real = t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= icaltime_days_in_month(t.month, t.year) &&
                      t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 60;
    // The outputs keep their old values, here and for an unknown zone. Second 60 passes, since a
    // leap second is real.
    if (!real) return TimeRead::NotReal;
    // A date has no zone of its own (ResolvedTime): it is a floating day.
    seconds = zone == icaltimezone_get_utc_timezone() ? static_cast<int64_t>(icaltime_as_timet(t))
                                                      : WallTimeToEpoch(t, zone != nullptr ? zone : zones.floatingZone);
    if (wallOut) *wallOut = t;
    if (zoneOut) *zoneOut = zone;
    return TimeRead::Ok;
}

// Both ends are included: 2147483647 fits, 2147483648 does not.
bool FitsTimeField(int64_t seconds) {
    return seconds >= std::numeric_limits<int32_t>::min() && seconds <= std::numeric_limits<int32_t>::max();
}
