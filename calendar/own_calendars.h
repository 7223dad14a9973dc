// SPDX-License-Identifier: MIT
// Calendars we wrote ourselves (the agreed copies a store keeps, the series of repeating
// reminders) read with their zones parsed once for all that share them. Thousands of
// them begin with the same few VTIMEZONEs, and libical works out a zone's changes anew
// for every calendar it parses, which costs far more than reading the items.
//
// A reading holds the calendar's items on a VCALENDAR shared with every other reading
// of the same head (its own properties and zones, text for text), so they are read with
// exactly the zones a whole parse would give them. One instance serves one thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <libical/ical.h>

#include "calendar/ical_times.h"

class OwnCalendars {
public:
    class Reading;

    // Null when `text` cannot be read as a calendar.
    std::unique_ptr<Reading> Read(std::string_view text);

private:
    struct Head;
    std::unordered_map<std::string, std::shared_ptr<Head>> m_heads;
};

class OwnCalendars::Reading {
public:
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

    // The VCALENDAR, with its properties, its VTIMEZONEs and the items below.
    icalcomponent* calendar() const;
    // Its zones, the series of its items read through the same instance.
    const CalendarZones& zones() const { return m_zones; }
    // Its components other than VTIMEZONEs, in order.
    const std::vector<icalcomponent*>& items() const { return m_items; }

private:
    friend class OwnCalendars;
    Reading(std::shared_ptr<Head> head, std::vector<icalcomponent*> items, bool shared, OwnCalendars* owner);

    std::shared_ptr<Head> m_head;
    std::vector<icalcomponent*> m_items;
    bool m_shared;  // the items are this reading's own, on a shared calendar
    CalendarZones m_zones;
};
