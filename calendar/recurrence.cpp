// SPDX-License-Identifier: MIT
#include "calendar/recurrence.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>

#include "calendar/ical_component.h"
#include "calendar/own_calendars.h"
#include "calendar/zone_time.h"
#include "data/repeat_words.h"

namespace {

// Packs a repeating item into a small calendar text of its own and later finds the pop-up times in
// it. MakeSeries builds that text from an imported item and SeriesForRule from a typed rule; both
// store the start, the rules and the distance from start to pop-up. FindOccurrences parses the
// text again and walks the start, extra dates and rules around a given moment. NextOccurrence and
// SeriesProperties read the same text, so what the builders write and what the readers look for
// must change together.
constexpr const char* kOffsetProperty = "X-TAVRO-OFFSET";
// Enough for a rule every minute for two months; a longer walk is cut short.
constexpr int kMostSteps = 100000;
// 400 days, or 34,560,000 seconds. This is longer than a year, so a rule that falls every year
// still has an occurrence between the restart point and `after`.
constexpr int64_t kSkipMargin = 400LL * 24 * 60 * 60;

// The same property under another name: a RECURRENCE-ID as EXDATE, a DTSTART as RDATE.
icalproperty* Renamed(icalproperty* prop, const char* name) {
    std::string text = PropertyText(prop);
    const size_t end = text.find_first_of(";:");
    if (end == std::string::npos) return nullptr;
    text.replace(0, end, name);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return icalproperty_new_from_string(text.c_str());
}

// Adds the VTIMEZONE a property names, so that the series can be read without the calendar it came
// from.
void AddZoneOf(icalproperty* prop, const CalendarZones& zones, icalcomponent* to, std::set<std::string>& added) {
    icalparameter* tzid = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER);
    if (tzid == nullptr) return;
    const std::string name = icalparameter_get_tzid(tzid);
    // The name is noted before the lookup, so each zone is looked for once, whether or not it is
    // found.
    if (!added.insert(name).second) return;
    if (icalcomponent* vtz = TimezoneNamed(zones, name)) icalcomponent_add_component(to, icalcomponent_new_clone(vtz));
}

std::string RuleText(icalcomponent* master) {
    std::string rule;
    for (icalproperty* p = icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(master, ICAL_RRULE_PROPERTY)) {
        struct icalrecurrencetype r = icalproperty_get_rrule(p);
        char* text = icalrecurrencetype_as_string_r(&r);
        // Several rules are joined into one text, as in `FREQ=DAILY + FREQ=YEARLY`.
        if (!rule.empty()) rule += " + ";
        rule += text ? text : "";
        icalmemory_free_buffer(text);
    }
    // An item can repeat by extra dates alone and then has no rule to show.
    return rule.empty() ? "RDATE" : rule;
}

icalcomponent* NewSeriesCalendar(const std::string& floatingZoneName) {
    icalcomponent* calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Tavro//series//EN"));
    if (!floatingZoneName.empty()) {
        AddXProperty(calendar, "X-WR-TIMEZONE", floatingZoneName);
    }
    return calendar;
}

void AddOffset(icalcomponent* event, int64_t offset) { AddXProperty(event, kOffsetProperty, std::to_string(offset)); }

int64_t OffsetOf(icalcomponent* event) {
    const char* value = XPropertyValue(event, kOffsetProperty);
    if (value == nullptr) return 0;
    int64_t offset = 0;
    std::from_chars(value, value + std::char_traits<char>::length(value), offset);
    return offset;
}

// The length of one step of `rule` at most (a month of 31 days, a year of 366).
int64_t StepSeconds(const struct icalrecurrencetype& rule) {
    int64_t unit = 0;
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE: unit = 1; break;
    case ICAL_MINUTELY_RECURRENCE: unit = 60; break;
    case ICAL_HOURLY_RECURRENCE: unit = 3600; break;
    case ICAL_DAILY_RECURRENCE: unit = 86400; break;
    case ICAL_WEEKLY_RECURRENCE: unit = 7 * 86400; break;
    case ICAL_MONTHLY_RECURRENCE: unit = 31 * 86400; break;
    case ICAL_YEARLY_RECURRENCE: unit = 366 * 86400; break;
    default: unit = 366 * 86400; break;
    }
    return unit * std::max<int64_t>(rule.interval, 1);
}

// Collects the pop-up times of one series around `after`.
class OccurrenceWalk {
public:
    // Keeps a reference to `zones` and a borrowed `event`; both must outlive the walk.
    OccurrenceWalk(icalcomponent* event, const CalendarZones& zones, int64_t after)
        : m_event(event), m_zones(zones), m_after(after), m_offset(OffsetOf(event)) {}

    bool Run(SeriesOccurrences& out) {
        icalproperty* start = icalcomponent_get_first_property(m_event, ICAL_DTSTART_PROPERTY);
        // Must come first: ToEpoch and WalkRule work from the start and the zone set here.
        if (start == nullptr || !ResolvedTime(start, m_event, m_start, m_startZone)) return false;
        for (icalproperty* p = icalcomponent_get_first_property(m_event, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(m_event, ICAL_EXDATE_PROPERTY)) {
            int64_t excluded = 0;
            // Collected before any time is considered, or an excluded occurrence could already
            // have been taken as next or last. A value that cannot be read is passed over.
            if (ReadPropertyTime(p, m_event, m_zones, excluded) == TimeRead::Ok) m_excluded.insert(excluded);
        }
        // The start is an occurrence even if no rule yields it. If a rule yields it again nothing
        // changes, as only the smallest and largest times are kept.
        Consider(ToEpoch(m_start));
        for (icalproperty* p = icalcomponent_get_first_property(m_event, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(m_event, ICAL_RDATE_PROPERTY)) {
            int64_t extra = 0;
            // Extra dates come in no given order, so each is considered and the answer does not
            // stop the loop.
            if (ReadPropertyTime(p, m_event, m_zones, extra) == TimeRead::Ok) Consider(extra);
        }
        for (icalproperty* p = icalcomponent_get_first_property(m_event, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(m_event, ICAL_RRULE_PROPERTY)) {
            WalkRule(icalproperty_get_rrule(p));
        }
        // Set even when nothing comes next: that is how a series that has ended differs from one
        // that cannot be read.
        out.readable = true;
        out.next = m_next;
        out.last = m_last;
        return true;
    }

private:
    int64_t ToEpoch(icaltimetype t) const {
        if (icaltime_is_utc(t)) return static_cast<int64_t>(icaltime_as_timet(t));
        // A date counts from midnight; `t` is a copy, so the caller's value stays as it was.
        if (t.is_date) t.hour = t.minute = t.second = 0;
        // Each occurrence is converted from wall time by itself, so a 09:00 series stays at 09:00
        // when the clocks change.
        return WallTimeToEpoch(t, m_startZone != nullptr ? m_startZone : m_zones.floatingZone);
    }

    // False once the walk is past `after`.
    bool Consider(int64_t start) {
        // Compared before the offset is added, since EXDATE names starts, not pop-ups. True lets
        // the walk go on to the next occurrence.
        if (m_excluded.count(start)) return true;
        const int64_t popup = start + m_offset;
        // Too early for a 32-bit time: go on, later ones may fit. Too late: stop, as the rest of a
        // rule is later still.
        if (!FitsTimeField(popup)) return popup < 0;
        // A pop-up exactly at `after` counts as past, so asking again with the time just found
        // moves on to the following one.
        if (popup > m_after) {
            if (!m_next || popup < *m_next) m_next = popup;
            // A rule yields its times in order, so the first one past `after` is the only one of
            // that rule that matters.
            return false;
        }
        if (!m_last || popup > *m_last) m_last = popup;
        return true;
    }

    void WalkRule(const struct icalrecurrencetype& rule) {
        icalrecur_iterator* it = icalrecur_iterator_new(rule, m_start);
        if (it == nullptr) return;
        // A rule without COUNT may start the walk near `after`, the last occurrence
        // before it then being within the margin, which spans more than one step of the rule.
        const int64_t ruleStep = StepSeconds(rule);
        const int64_t margin = std::max(kSkipMargin, 2 * ruleStep);
        const int64_t startEpoch = ToEpoch(m_start);
        if (rule.count == 0 && startEpoch < m_after - margin) {
            int64_t skipTo = m_after - margin;
            // Steps shorter than a day count from DTSTART, and a walk set to begin between
            // two of them counts from there: such a walk begins at one of the series' own
            // steps instead, as a series of its own from there.
            const bool subDaily = rule.freq == ICAL_HOURLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE ||
                                  rule.freq == ICAL_SECONDLY_RECURRENCE;
            if (subDaily) skipTo = startEpoch + (skipTo - startEpoch) / ruleStep * ruleStep;
            icaltimetype from = EpochToWallTime(skipTo, m_startZone);
            from.is_date = m_start.is_date;
            if (m_start.is_date) from.hour = from.minute = from.second = 0;
            from.zone = m_start.zone;
            if (subDaily) {
                icalrecur_iterator* aligned = icalrecur_iterator_new(rule, from);
                if (aligned != nullptr) {
                    icalrecur_iterator_free(it);
                    it = aligned;
                }
            } else {
                icalrecur_iterator_set_start(it, from);
            }
        }
        for (int walked = 0; walked < kMostSteps; ++walked) {
            const icaltimetype t = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(t) || !Consider(ToEpoch(t))) break;
        }
        icalrecur_iterator_free(it);
    }

    icalcomponent* m_event;
    const CalendarZones& m_zones;
    int64_t m_after;
    int64_t m_offset;
    icaltimetype m_start{};
    icaltimezone* m_startZone = nullptr;
    std::set<int64_t> m_excluded;
    std::optional<int64_t> m_next;
    std::optional<int64_t> m_last;
};

icalcomponent* SeriesEvent(const OwnCalendars::Reading& reading) {
    for (icalcomponent* item : reading.items()) {
        if (icalcomponent_isa(item) == ICAL_VEVENT_COMPONENT) return item;
    }
    return nullptr;
}

}  // namespace

bool Repeats(icalcomponent* master) {
    return icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY) != nullptr ||
           icalcomponent_get_first_property(master, ICAL_RDATE_PROPERTY) != nullptr;
}

RepeatSeries MakeSeries(icalcomponent* master, const std::vector<icalcomponent*>& instances, const CalendarZones& zones,
                        int64_t popupOffset) {
    icalcomponent* calendar = NewSeriesCalendar(zones.floatingZone ? zones.floatingZoneName : "");
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    std::set<std::string> zonesAdded;
    auto keep = [&](icalproperty* p) {
        AddZoneOf(p, zones, calendar, zonesAdded);
        icalcomponent_add_property(event, p);
    };
    for (icalproperty_kind kind :
         {ICAL_DTSTART_PROPERTY, ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY}) {
        for (icalproperty* p = icalcomponent_get_first_property(master, kind); p;
             p = icalcomponent_get_next_property(master, kind)) {
            keep(icalproperty_new_clone(p));
        }
    }
    // Task lists often repeat a to-do from its DUE alone, without DTSTART.
    icalproperty* due = icalcomponent_get_first_property(master, ICAL_DUE_PROPERTY);
    if (icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY) == nullptr && due != nullptr) {
        if (icalproperty* start = Renamed(due, "DTSTART")) keep(start);
    }
    for (icalcomponent* instance : instances) {
        icalproperty* original = icalcomponent_get_first_property(instance, ICAL_RECURRENCEID_PROPERTY);
        if (icalproperty* exdate = original ? Renamed(original, "EXDATE") : nullptr) keep(exdate);
        icalproperty* moved = icalcomponent_get_first_property(instance, ICAL_DTSTART_PROPERTY);
        if (moved && icalcomponent_get_status(instance) != ICAL_STATUS_CANCELLED) {
            if (icalproperty* rdate = Renamed(moved, "RDATE")) keep(rdate);
        }
    }
    AddOffset(event, popupOffset);
    icalcomponent_add_component(calendar, event);
    RepeatSeries series{RuleText(master), ComponentText(calendar)};
    icalcomponent_free(calendar);
    return series;
}

namespace {

// The rule's first occurrence at or after `start` (libical's walk passes over a start that
// is not one of the rule's own times); `start` itself when the rule has none.
icaltimetype FirstOfRuleFrom(const struct icalrecurrencetype& rule, icaltimetype start) {
    icalrecur_iterator* it = icalrecur_iterator_new(rule, start);
    if (it == nullptr) return start;
    const icaltimetype first = icalrecur_iterator_next(it);
    icalrecur_iterator_free(it);
    return icaltime_is_null_time(first) ? start : first;
}

bool MakeRuleSeries(const std::string& rule, int32_t first, bool startOnRule, RepeatSeries& series,
                    std::string& error) {
    std::string value = RuleOfRepeatWord(rule).value_or(rule);
    if (value.rfind("RRULE:", 0) == 0) value.erase(0, 6);
    icalerror_set_errno(ICAL_NO_ERROR);
    struct icalrecurrencetype parsed = icalrecurrencetype_from_string(value.c_str());
    if (parsed.freq == ICAL_NO_RECURRENCE || icalerrno != ICAL_NO_ERROR) {
        icalerror_set_errno(ICAL_NO_ERROR);
        error = "bad repeat '" + rule +
                "': use daily, weekly, monthly, yearly, weekdays or an RRULE such as FREQ=WEEKLY;BYDAY=MO";
        return false;
    }
    icalcomponent* calendar = NewSeriesCalendar("");
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icaltimetype start = EpochToWallTime(first, nullptr);
    if (startOnRule) start = FirstOfRuleFrom(parsed, start);
    icalcomponent_add_property(event, icalproperty_new_dtstart(start));
    icalcomponent_add_property(event, icalproperty_new_rrule(parsed));
    AddOffset(event, 0);
    icalcomponent_add_component(calendar, event);
    char* text = icalrecurrencetype_as_string_r(&parsed);
    series = {text ? text : value, ComponentText(calendar)};
    icalmemory_free_buffer(text);
    icalcomponent_free(calendar);
    return true;
}

}  // namespace

bool SeriesForRule(const std::string& rule, int32_t first, RepeatSeries& series, std::string& error) {
    return MakeRuleSeries(rule, first, false, series, error);
}

bool SeriesForRuleFromDate(const std::string& rule, int32_t first, RepeatSeries& series, std::string& error) {
    return MakeRuleSeries(rule, first, true, series, error);
}

SeriesOccurrences FindOccurrences(const std::string& series, int64_t after, OwnCalendars* calendars) {
    SeriesOccurrences out;
    OwnCalendars alone;
    const std::unique_ptr<OwnCalendars::Reading> reading = (calendars ? *calendars : alone).Read(series);
    icalcomponent* event = reading ? SeriesEvent(*reading) : nullptr;
    if (event == nullptr) return out;
    OccurrenceWalk(event, reading->zones(), after).Run(out);
    return out;
}

OccurrenceAnswer NextOccurrence(const std::string& series, int32_t after, int32_t& next) {
    const SeriesOccurrences found = FindOccurrences(series, after);
    if (!found.readable) return OccurrenceAnswer::Unknown;
    if (!found.next) return OccurrenceAnswer::Ended;
    // Consider lets through only times that fit 32 bits, so the cast loses nothing. In the other
    // two cases `next` is not written.
    next = static_cast<int32_t>(*found.next);
    return OccurrenceAnswer::Found;
}

std::vector<icalproperty*> SeriesProperties(const std::string& series, std::vector<icalcomponent*>& zonesUsed,
                                            OwnCalendars* calendars) {
    std::vector<icalproperty*> out;
    OwnCalendars alone;
    const std::unique_ptr<OwnCalendars::Reading> reading = (calendars ? *calendars : alone).Read(series);
    icalcomponent* event = reading ? SeriesEvent(*reading) : nullptr;
    if (event == nullptr) return out;
    for (icalcomponent* vtz : reading->zones().timezones) zonesUsed.push_back(icalcomponent_new_clone(vtz));
    for (icalproperty_kind kind :
         {ICAL_DTSTART_PROPERTY, ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY}) {
        for (icalproperty* p = icalcomponent_get_first_property(event, kind); p;
             p = icalcomponent_get_next_property(event, kind)) {
            out.push_back(icalproperty_new_clone(p));
        }
    }
    return out;
}
