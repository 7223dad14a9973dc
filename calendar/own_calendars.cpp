// SPDX-License-Identifier: MIT
#include "calendar/own_calendars.h"

#include "calendar/ical_lines.h"
#include "calendar/ical_parse.h"

namespace {

// Heads kept at most: a store's copies share a few; a calendar of thousands of zones
// is read all the same, only without the saving.
constexpr size_t kMostHeads = 64;

}  // namespace

struct OwnCalendars::Head {
    IcalComponentPtr calendar;
    CalendarZones zones;
};

OwnCalendars::Reading::Reading(std::shared_ptr<Head> head, std::vector<icalcomponent*> items, bool shared,
                               OwnCalendars* owner)
    : m_head(std::move(head)), m_items(std::move(items)), m_shared(shared), m_zones(m_head->zones) {
    m_zones.ownCalendars = owner;
}

OwnCalendars::Reading::~Reading() {
    if (!m_shared) return;
    for (icalcomponent* item : m_items) {
        icalcomponent_remove_component(m_head->calendar.get(), item);
        icalcomponent_free(item);
    }
}

icalcomponent* OwnCalendars::Reading::calendar() const { return m_head->calendar.get(); }

std::unique_ptr<OwnCalendars::Reading> OwnCalendars::Read(std::string_view text) {
    CalendarOutline outline;
    CalendarError error;
    if (!ScanCalendar(text, outline, error)) return nullptr;
    const CalendarSpan& span = outline.calendars.front();
    const std::vector<ComponentSpan>& children = span.children;
    size_t first = 0;  // the first child that is not a zone
    while (first < children.size() && children[first].kind == ComponentKind::Timezone) ++first;
    const size_t headEnd = first < children.size() ? children[first].begin : span.end;
    bool sharable = span.lastProperty == std::string_view::npos || span.lastProperty < headEnd;
    for (size_t i = first; i < children.size(); ++i) sharable = sharable && children[i].kind != ComponentKind::Timezone;

    if (!sharable) {
        // Written some other way: read whole, on a calendar of its own.
        auto head = std::make_shared<Head>();
        head->calendar = ParseOwnCalendarText(text);
        if (!head->calendar) return nullptr;
        head->zones = ZonesOf(head->calendar.get());
        std::vector<icalcomponent*> items;
        for (icalcomponent* c = icalcomponent_get_first_component(head->calendar.get(), ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(head->calendar.get(), ICAL_ANY_COMPONENT)) {
            if (icalcomponent_isa(c) != ICAL_VTIMEZONE_COMPONENT) items.push_back(c);
        }
        return std::unique_ptr<Reading>(new Reading(std::move(head), std::move(items), false, this));
    }

    std::string key(text.substr(span.begin, headEnd - span.begin));
    std::shared_ptr<Head> head;
    if (auto found = m_heads.find(key); found != m_heads.end()) {
        head = found->second;
    } else {
        std::vector<ContentLine> lines = ContentLinesOf(text, span.begin, headEnd, span.line);
        lines.push_back({0, "END:VCALENDAR"});
        head = std::make_shared<Head>();
        head->calendar = ParseComponentLines(lines);
        if (!head->calendar) return nullptr;
        head->zones = ZonesOf(head->calendar.get());
        // Readings still open keep theirs.
        if (m_heads.size() >= kMostHeads) m_heads.clear();
        m_heads.emplace(std::move(key), head);
    }
    std::vector<icalcomponent*> items;
    for (size_t i = first; i < children.size(); ++i) {
        const ComponentSpan& child = children[i];
        IcalComponentPtr item = ParseComponentLines(ContentLinesOf(text, child.begin, child.end, child.line));
        if (!item) {
            for (icalcomponent* done : items) {
                icalcomponent_remove_component(head->calendar.get(), done);
                icalcomponent_free(done);
            }
            return nullptr;
        }
        icalcomponent_add_component(head->calendar.get(), item.get());
        items.push_back(item.release());
    }
    return std::unique_ptr<Reading>(new Reading(head, std::move(items), true, this));
}
