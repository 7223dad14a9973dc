// SPDX-License-Identifier: MIT
#include "calendar/reminder_mapping.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "calendar/ical_component.h"
#include "calendar/ical_names.h"
#include "calendar/recurrence.h"
#include "calendar/zone_time.h"
#include "data/notice_time.h"
#include "data/visible_text.h"

namespace {

// Turns a calendar to-do or event into a reminder and writes a reminder back as a new to-do or
// onto an existing item. Reading takes the item's times, chooses an alarm and, for a repeating
// item, builds its series and asks for the occurrence around the given time. Writing onto an item
// first reads it the same way and changes just what differs, so both directions share one notion
// of when the item pops up. Times stay 64-bit epoch seconds until they are known to fit the 32-bit
// fields.
constexpr int64_t kDaySeconds = 24 * 60 * 60;
// The dialog's own default: a reminder that pops up nags every five minutes.
constexpr int32_t kDefaultNag = 300;

// An alarm without an ACTION counts as raising. One with another action, such as EMAIL, is passed
// over both when an alarm is chosen and when deciding whether a new one must be added.
bool IsRaisingAlarm(icalcomponent* alarm) {
    icalproperty* action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
    if (action == nullptr) return true;
    const icalproperty_action kind = icalproperty_get_action(action);
    return kind == ICAL_ACTION_DISPLAY || kind == ICAL_ACTION_AUDIO;
}

// One of the three signs is enough: the status, a COMPLETED time, or 100 percent. SetStatus
// therefore has to keep all three in step, or a reopened to-do would still read as done.
bool IsCompletedTodo(icalcomponent* item) {
    if (icalcomponent_isa(item) != ICAL_VTODO_COMPONENT) return false;
    if (icalcomponent_get_status(item) == ICAL_STATUS_COMPLETED) return true;
    if (icalcomponent_get_first_property(item, ICAL_COMPLETED_PROPERTY) != nullptr) return true;
    icalproperty* percent = icalcomponent_get_first_property(item, ICAL_PERCENTCOMPLETE_PROPERTY);
    return percent != nullptr && icalproperty_get_percentcomplete(percent) >= 100;
}

// `at` is epoch seconds, kept wide because a trigger can lie outside the 32-bit range; Read tests
// the range later. `interval` stays at the default unless the alarm has a usable REPEAT and
// DURATION.
struct Alarm {
    int64_t at = 0;
    int32_t interval = kDefaultNag;
};

// Reads one VTODO or VEVENT into a reminder; `m_lines` says where its parts are.
class ItemReader {
public:
    ItemReader(icalcomponent* item, const CalendarZones& zones, int32_t now, const ComponentLines* lines,
               CalendarError& error)
        : m_item(item), m_zones(zones), m_now(now), m_lines(lines), m_error(error) {}

    bool Read(const std::vector<icalcomponent*>& instances, ReminderReading& reading) {
        reading = {};
        if (!CheckReadable()) return false;
        const char* summary = icalcomponent_get_summary(m_item);
        if (summary == nullptr || *summary == '\0') return Skip(reading, "without a summary");
        if (icalcomponent_get_status(m_item) == ICAL_STATUS_CANCELLED) return Skip(reading, "cancelled");
        ReminderFields& f = reading.fields;
        f.text = summary;

        std::optional<int64_t> start, end, itemTime;
        if (!ReadTimes(start, end, itemTime)) return false;
        const std::optional<Alarm> alarm = itemTime ? ChooseAlarm(*start, *end) : std::nullopt;
        std::optional<int32_t> ownInterval;
        if (!ReadOwnInterval(ownInterval)) return false;

        f.interval = ownInterval ? *ownInterval : alarm ? alarm->interval : kNoReminderInterval;
        const bool raised = f.interval >= 1;
        int64_t popup = !itemTime ? AddSeconds32(m_now, f.interval) : raised && alarm ? alarm->at : *itemTime;
        f.finished = IsCompletedTodo(m_item);
        if (itemTime && Repeats(m_item)) {
            f.repeat = MakeSeries(m_item, instances, m_zones, popup - *start);
            const SeriesOccurrences occurrences = FindOccurrences(f.repeat.series, m_now, m_zones.ownCalendars);
            if (occurrences.next) {
                popup = *occurrences.next;
            } else {
                // Its last occurrence is past: kept as finished, at that occurrence.
                popup = occurrences.last.value_or(popup);
                f.finished = true;
            }
        } else if (itemTime && icalcomponent_isa(m_item) == ICAL_VEVENT_COMPONENT && *end < m_now) {
            f.finished = true;  // a past event has nothing left to remind of
        }
        if (!FitsTimeField(popup)) {
            reading.warning = QuotedExcerpt(f.text) + " skipped: its time lies outside the years 1901 to 2038";
            return Skip(reading, "outside the years 1901 to 2038");
        }
        f.due = static_cast<int32_t>(popup);
        if (icalproperty* created = icalcomponent_get_first_property(m_item, ICAL_CREATED_PROPERTY)) {
            int64_t seconds = 0;
            if (!ReadTime(created, seconds)) return false;
            if (FitsTimeField(seconds)) reading.created = static_cast<int32_t>(seconds);
        }
        reading.fate = f.finished ? ItemFate::Finished : raised ? ItemFate::PopsUp : ItemFate::ListedOnly;
        return true;
    }

private:
    // Returns true so that Read can hand it straight on as a successful reading. Fields filled in
    // before the skip keep their values.
    bool Skip(ReminderReading& reading, const char* why) {
        reading.fate = ItemFate::Skipped;
        reading.skipReason = why;
        return true;
    }

    int LineOf(const std::string& name) const { return m_lines ? m_lines->LineOf(name) : 0; }

    bool Fail(int line, std::string reason) {
        m_error = {line, std::move(reason)};
        return false;
    }

    // The property's kind gives its name, which serves both the line lookup and the message, so
    // one function covers every date property read here.
    bool ReadTime(icalproperty* prop, int64_t& seconds) {
        const std::string name = icalproperty_kind_to_string(icalproperty_isa(prop));
        switch (ReadPropertyTime(prop, m_item, m_zones, seconds)) {
        case TimeRead::Ok: return true;
        case TimeRead::NotReal: return Fail(LineOf(name), "the " + name + " value is not a real date and time");
        case TimeRead::UnknownZone: break;
        }
        icalparameter* tzid = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER);
        return Fail(LineOf(name), "unknown time zone " + QuotedExcerpt(tzid ? icalparameter_get_tzid(tzid) : "") +
                                      ": no VTIMEZONE of that name and no system zone");
    }

    // An absent property is a success that leaves `seconds` empty. False is kept for a value that
    // is there but cannot be read.
    bool ReadOptional(icalproperty_kind kind, std::optional<int64_t>& seconds) {
        icalproperty* p = icalcomponent_get_first_property(m_item, kind);
        if (p == nullptr) return true;
        int64_t value = 0;
        if (!ReadTime(p, value)) return false;
        seconds = value;
        return true;
    }

    // When the item starts, ends, and is due (a to-do) or begins (an event).
    bool ReadTimes(std::optional<int64_t>& start, std::optional<int64_t>& end, std::optional<int64_t>& itemTime) {
        // All three are read whatever the item's type, so a bad date in one of them fails the item
        // even if it would not be used below.
        std::optional<int64_t> dtstart, due, dtend;
        if (!ReadOptional(ICAL_DTSTART_PROPERTY, dtstart) || !ReadOptional(ICAL_DUE_PROPERTY, due) ||
            !ReadOptional(ICAL_DTEND_PROPERTY, dtend)) {
            return false;
        }
        std::optional<int64_t> length;
        if (icalproperty* duration = icalcomponent_get_first_property(m_item, ICAL_DURATION_PROPERTY)) {
            length = icaldurationtype_as_int(icalproperty_get_duration(duration));
        }
        const bool todo = icalcomponent_isa(m_item) == ICAL_VTODO_COMPONENT;
        // With DTSTART 09:00 and DURATION PT2H the to-do is due at 11:00 and starts at 09:00. With
        // just a DUE, start and end both become the due time, so alarms related to either one
        // agree.
        if (todo) {
            // A to-do with a start and a length is due at its end.
            itemTime = due ? due : dtstart && length ? std::optional(*dtstart + *length) : dtstart;
            start = dtstart ? dtstart : itemTime;
            end = itemTime;
        } else if (dtstart) {
            icalproperty* p = icalcomponent_get_first_property(m_item, ICAL_DTSTART_PROPERTY);
            const bool allDay = icalproperty_get_dtstart(p).is_date;
            start = itemTime = dtstart;
            // DTEND wins over DURATION. With neither, an all-day event lasts 86400 seconds and a
            // timed one ends as it starts. An event without DTSTART leaves all three outputs empty
            // and reads as an item without a time.
            end = dtend ? *dtend : length ? *dtstart + *length : *dtstart + (allDay ? kDaySeconds : 0);
        }
        return true;
    }

    // The earliest display or audio alarm, with its nag interval.
    std::optional<Alarm> ChooseAlarm(int64_t start, int64_t end) const {
        std::optional<Alarm> chosen;
        for (icalcomponent* a = icalcomponent_get_first_component(m_item, ICAL_VALARM_COMPONENT); a;
             a = icalcomponent_get_next_component(m_item, ICAL_VALARM_COMPONENT)) {
            if (!IsRaisingAlarm(a)) continue;
            icalproperty* trigger = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
            if (trigger == nullptr) continue;
            const struct icaltriggertype t = icalproperty_get_trigger(trigger);
            Alarm alarm;
            // A trigger is either an absolute time or a duration; a null time marks the second
            // kind. An absolute time without a zone is taken in the calendar's floating zone.
            if (!icaltime_is_null_time(t.time)) {
                alarm.at = IcalTimeToEpoch(t.time, m_zones.floatingZone);
            } else {
                icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
                const bool fromEnd = related && icalparameter_get_related(related) == ICAL_RELATED_END;
                // Without RELATED the trigger counts from the start. For an event from 10:00 to
                // 11:00, -PT10M gives 09:50, and with RELATED=END 10:50.
                alarm.at = (fromEnd ? end : start) + icaldurationtype_as_int(t.duration);
            }
            icalproperty* repeat = icalcomponent_get_first_property(a, ICAL_REPEAT_PROPERTY);
            icalproperty* every = icalcomponent_get_first_property(a, ICAL_DURATION_PROPERTY);
            // REPEAT and DURATION mean something only together; if one is missing or the count is
            // below 1, the five-minute default stays. The duration is rounded to an interval the
            // reminder table has.
            if (repeat && every && icalproperty_get_repeat(repeat) >= 1) {
                alarm.interval = NearestTableInterval(icaldurationtype_as_int(icalproperty_get_duration(every)));
            }
            // The strict comparison keeps the first of several alarms at the same moment, and with
            // it that alarm's interval.
            if (!chosen || alarm.at < chosen->at) chosen = alarm;
        }
        return chosen;
    }

    // X-TAVRO-INTERVAL, our own exact interval; -1 there means listed only.
    bool ReadOwnInterval(std::optional<int32_t>& interval) {
        icalproperty* p = FindXProperty(m_item, kIntervalProperty);
        if (p == nullptr) return true;
        const char* value = icalproperty_get_x(p);
        const std::string_view text = value ? value : "";
        int64_t seconds = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
            return Fail(LineOf(kIntervalProperty),
                        std::string(kIntervalProperty) + " is not a whole number of seconds");
        }
        interval = seconds >= 1 ? NearestTableInterval(seconds) : kNoReminderInterval;
        return true;
    }

    // The parser drops a property whose value it cannot read and leaves a note;
    // refuse the file when that happened to a property a reminder is made from.
    bool CheckReadable() {
        // Without line information there is no record of what the source text held, so a dropped
        // property cannot be told from an absent one.
        if (m_lines == nullptr) return true;
        // The keys are spelled as in the line index, where a property inside an alarm has the
        // VALARM/ prefix. DURATION appears twice because it means the item's length in one place
        // and the nag interval in the other.
        static const struct {
            const char* key;
            icalproperty_kind kind;
        } kUsed[] = {
            {"SUMMARY", ICAL_SUMMARY_PROPERTY},
            {"DUE", ICAL_DUE_PROPERTY},
            {"DTSTART", ICAL_DTSTART_PROPERTY},
            {"DTEND", ICAL_DTEND_PROPERTY},
            {"DURATION", ICAL_DURATION_PROPERTY},
            {"STATUS", ICAL_STATUS_PROPERTY},
            {"COMPLETED", ICAL_COMPLETED_PROPERTY},
            {"CREATED", ICAL_CREATED_PROPERTY},
            {"UID", ICAL_UID_PROPERTY},
            {"RRULE", ICAL_RRULE_PROPERTY},
            {"VALARM/TRIGGER", ICAL_TRIGGER_PROPERTY},
            {"VALARM/REPEAT", ICAL_REPEAT_PROPERTY},
            {"VALARM/DURATION", ICAL_DURATION_PROPERTY},
        };
        // A key in the index was present in the text. If the parsed item has no such property, the
        // parser must have dropped it, and the item is refused at that line.
        for (const auto& used : kUsed) {
            const auto at = m_lines->properties.find(used.key);
            if (at == m_lines->properties.end()) continue;
            const bool inAlarm = std::string_view(used.key).starts_with("VALARM/");
            if (inAlarm ? AlarmProperty(used.kind) != nullptr
                        : icalcomponent_get_first_property(m_item, used.kind) != nullptr) {
                continue;
            }
            // Skips the seven characters of "VALARM/", as the parser's note uses the plain
            // property name.
            const std::string name = inAlarm ? std::string(used.key + 7) : used.key;
            return Fail(at->second, ParserNote(name));
        }
        return true;
    }

    icalproperty* AlarmProperty(icalproperty_kind kind) const {
        for (icalcomponent* alarm = icalcomponent_get_first_component(m_item, ICAL_VALARM_COMPONENT); alarm;
             alarm = icalcomponent_get_next_component(m_item, ICAL_VALARM_COMPONENT)) {
            if (icalproperty* p = icalcomponent_get_first_property(alarm, kind)) return p;
        }
        return nullptr;
    }

    // The parser's own words about `name`, from the item or its alarms, cut short.
    std::string ParserNote(const std::string& name) const {
        // The spaces on both sides make the name match as a whole word, not as part of a longer
        // one.
        const std::string mention = " " + name + " ";
        std::string note;
        auto scan = [&](icalcomponent* c) {
            for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p && note.empty();
                 p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
                const char* text = icalproperty_get_xlicerror(p);
                if (text && std::string(text).find(mention) != std::string::npos) note = text;
            }
        };
        scan(m_item);
        for (icalcomponent* alarm = icalcomponent_get_first_component(m_item, ICAL_VALARM_COMPONENT); alarm;
             alarm = icalcomponent_get_next_component(m_item, ICAL_VALARM_COMPONENT)) {
            scan(alarm);
        }
        if (note.empty()) return "the " + name + " value cannot be read";
        // The note is cut right after the property name: "a b DUE c" becomes "a b DUE", which
        // leaves out whatever followed. It goes through VisibleText because it comes from the
        // parsed file.
        return "the " + name + " value cannot be read (" + VisibleText(note.substr(0, note.find(mention))) + " " +
               name + ")";
    }

    icalcomponent* m_item;
    const CalendarZones& m_zones;
    // The moment the reading is made for: it decides the next occurrence and whether an event is
    // past. It need not be the real present, as MoveSeriesOn shows.
    int32_t m_now;
    const ComponentLines* m_lines;
    CalendarError& m_error;
};

icaltimetype Utc(int64_t seconds) {
    return icaltime_from_timet_with_zone(static_cast<time_t>(seconds), 0, icaltimezone_get_utc_timezone());
}

// Fetches the first property afresh each time, because removing one while stepping through the
// iterator could lose its place.
void RemoveAll(icalcomponent* comp, icalproperty_kind kind) {
    while (icalproperty* p = icalcomponent_get_first_property(comp, kind)) {
        icalcomponent_remove_property(comp, p);
        icalproperty_free(p);
    }
}

// The component takes ownership of `p`, which must not be in it yet: it would be freed before
// being added. Do not use it for an X- property, as all X- properties share one kind and would all
// go; SetX handles those.
void Replace(icalcomponent* comp, icalproperty* p) {
    RemoveAll(comp, icalproperty_isa(p));
    icalcomponent_add_property(comp, p);
}

// A display alarm that comes at `trigger` and then every `interval` for one day.
icalcomponent* MakeAlarm(const std::string& text, icalproperty* trigger, int32_t interval) {
    // The interval must be above zero, as it divides the day below. The alarm takes over the
    // trigger, so the caller must not free it.
    icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(alarm, trigger);
    icalcomponent_add_property(alarm, icalproperty_new_description(text.c_str()));
    // An interval of 300 gives 288 repeats. One longer than a day gives 0, but both callers also
    // write the interval in our own property, so reading it back does not depend on this count.
    icalcomponent_add_property(alarm, icalproperty_new_repeat(static_cast<int>(kDaySeconds / interval)));
    icalcomponent_add_property(alarm, icalproperty_new_duration(icaldurationtype_from_int(interval)));
    return alarm;
}

// The alarm MakeAlarm made for nagging every `interval`, or null.
icalcomponent* OwnNagAlarm(icalcomponent* item, int32_t interval) {
    if (interval < 1) return nullptr;
    for (icalcomponent* a = icalcomponent_get_first_component(item, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(item, ICAL_VALARM_COMPONENT)) {
        icalproperty* action = icalcomponent_get_first_property(a, ICAL_ACTION_PROPERTY);
        icalproperty* repeat = icalcomponent_get_first_property(a, ICAL_REPEAT_PROPERTY);
        icalproperty* every = icalcomponent_get_first_property(a, ICAL_DURATION_PROPERTY);
        if (action && icalproperty_get_action(action) == ICAL_ACTION_DISPLAY && repeat && every &&
            icaldurationtype_as_int(icalproperty_get_duration(every)) == interval &&
            icalproperty_get_repeat(repeat) == static_cast<int>(kDaySeconds / interval)) {
            return a;
        }
    }
    return nullptr;
}

icalproperty* TriggerAtStartOrEnd(bool fromEnd) {
    icalproperty* trigger = icalproperty_new_trigger(icaltriggertype_from_int(0));
    icalproperty_add_parameter(trigger, icalparameter_new_related(fromEnd ? ICAL_RELATED_END : ICAL_RELATED_START));
    return trigger;
}

// The old COMPLETED time goes in both cases, so finishing again stamps the new moment. The
// percentage is changed only where the item has one; left at 100 it would make a reopened to-do
// read as completed.
void SetStatus(icalcomponent* todo, bool finished, int32_t now) {
    icalcomponent_set_status(todo, finished ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION);
    RemoveAll(todo, ICAL_COMPLETED_PROPERTY);
    if (finished) icalcomponent_add_property(todo, icalproperty_new_completed(Utc(now)));
    if (icalcomponent_get_first_property(todo, ICAL_PERCENTCOMPLETE_PROPERTY)) {
        Replace(todo, icalproperty_new_percentcomplete(finished ? 100 : 0));
    }
}

// Moves a date-time property by `delta` seconds in the zone it was written in; an
// all-day date moved by whole days stays a date.
void Shift(icalcomponent* comp, icalproperty* p, int64_t delta, const CalendarZones& zones) {
    icaltimetype t;
    icaltimezone* zone = nullptr;
    if (!ResolvedTime(p, comp, t, zone)) return;
    if (t.is_date) {
        // A date moves by whole days on the local calendar: across a change of the clocks
        // the distance between two occurrences is a day and an hour more or less, and the
        // date must stay a date.
        const int days = static_cast<int>(std::llround(static_cast<double>(delta) / kDaySeconds));
        icaltimetype moved = t;
        icaltime_adjust(&moved, days, 0, 0, 0);
        moved.is_date = 1;
        icalproperty_set_value(p, icalvalue_new_date(moved));
        return;
    }
    const int64_t moved = IcalTimeToEpoch(t, zones.floatingZone) + delta;
    icaltimetype out = icaltime_is_utc(t) ? Utc(moved) : EpochToWallTime(moved, zone ? zone : zones.floatingZone);
    if (!icaltime_is_utc(t) && (zone == nullptr || t.is_date)) out.zone = nullptr;
    icalproperty_remove_parameter_by_kind(p, ICAL_VALUE_PARAMETER);
    icalproperty_set_value(p, icalvalue_new_datetime(out));
}

// The item's rule becomes `series` (none when empty): its times, rule, extra and left-out
// dates are the series' own.
void ReplaceSeries(icalcomponent* item, const RepeatSeries& series) {
    for (icalproperty_kind kind : {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY})
        RemoveAll(item, kind);
    if (series.series.empty()) return;
    for (icalproperty_kind kind : {ICAL_DTSTART_PROPERTY, ICAL_DUE_PROPERTY, ICAL_DURATION_PROPERTY}) {
        RemoveAll(item, kind);
    }
    std::vector<icalcomponent*> zones;
    for (icalproperty* p : SeriesProperties(series.series, zones)) icalcomponent_add_property(item, p);
    for (icalcomponent* zone : zones) icalcomponent_free(zone);  // the writer adds the series' zones
}

// These are the two properties a to-do's time can come from; a DTEND alone gives it none.
bool HasOwnTime(icalcomponent* item) {
    return icalcomponent_get_first_property(item, ICAL_DTSTART_PROPERTY) != nullptr ||
           icalcomponent_get_first_property(item, ICAL_DUE_PROPERTY) != nullptr;
}

// The item's own times and its absolute alarms, `delta` seconds later.
void ShiftTimes(icalcomponent* item, int64_t delta, const CalendarZones& zones) {
    // DURATION is left alone, so an item described by start and length keeps its length. RRULE,
    // RDATE and EXDATE are not touched either.
    for (icalproperty_kind kind : {ICAL_DTSTART_PROPERTY, ICAL_DUE_PROPERTY, ICAL_DTEND_PROPERTY}) {
        if (icalproperty* p = icalcomponent_get_first_property(item, kind)) Shift(item, p, delta, zones);
    }
    for (icalcomponent* a = icalcomponent_get_first_component(item, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(item, ICAL_VALARM_COMPONENT)) {
        icalproperty* trigger = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
        if (trigger == nullptr) continue;
        struct icaltriggertype t = icalproperty_get_trigger(trigger);
        // A relative trigger follows the start or end that has just moved; shifting it too would
        // move the alarm twice.
        if (icaltime_is_null_time(t.time)) continue;
        t.time = Utc(IcalTimeToEpoch(t.time, zones.floatingZone) + delta);
        icalproperty_set_trigger(trigger, t);
    }
}

// How many occurrences of `series` from the first one (`first`) pop up before `popup`;
// nullopt when the series ends at or before it.
std::optional<int> OccurrencesBefore(const std::string& series, int32_t first, int32_t popup, int count) {
    // Starts at 1 because the first occurrence is itself passed. For a daily series from day 1 and
    // a pop-up on day 3, day 2 raises it to 2 and day 3 ends the search with 2. `count` bounds the
    // loop.
    int passed = 1;
    for (int32_t at = first, next = 0; passed < count; at = next, ++passed) {
        if (NextOccurrence(series, at, next) != OccurrenceAnswer::Found) return std::nullopt;
        if (next >= popup) return passed;
    }
    return std::nullopt;
}

// The series with its left-out dates put back: COUNT counts them (RFC 5545 3.8.5.3), and
// DTSTART is the first occurrence of the rule even when it is left out.
std::string WithExcludedDates(const std::string& series) {
    std::string out;
    bool skipping = false;
    for (size_t pos = 0; pos < series.size();) {
        size_t end = series.find('\n', pos);
        end = end == std::string::npos ? series.size() : end + 1;
        const std::string_view line(series.data() + pos, end - pos);
        const bool continued = line.starts_with(' ') || line.starts_with('\t');
        if (!continued) skipping = line.starts_with("EXDATE");
        if (!skipping) out.append(line);
        pos = end;
    }
    return out;
}

}  // namespace

bool MoveSeriesOn(icalcomponent* item, int32_t popup, const CalendarZones& zones) {
    // Read as of before anything happened, the item stands at its first occurrence.
    CalendarError ignored;
    ReminderReading first;
    if (!ReadReminder(item, {}, zones, std::numeric_limits<int32_t>::min(), nullptr, first, ignored) ||
        first.fate == ItemFate::Skipped || first.fields.repeat.series.empty() || popup <= first.fields.due) {
        return false;
    }
    const std::string ruleSeries = WithExcludedDates(first.fields.repeat.series);
    const SeriesOccurrences ruleFirst = FindOccurrences(ruleSeries, std::numeric_limits<int32_t>::min());
    const int32_t firstOfRule =
        ruleFirst.next && FitsTimeField(*ruleFirst.next) ? static_cast<int32_t>(*ruleFirst.next) : first.fields.due;
    // COUNT counts from DTSTART: the occurrences passed come off it, left-out ones too.
    if (icalproperty* rrule = icalcomponent_get_first_property(item, ICAL_RRULE_PROPERTY)) {
        struct icalrecurrencetype rule = icalproperty_get_rrule(rrule);
        if (rule.count > 0) {
            const std::optional<int> passed = OccurrencesBefore(ruleSeries, firstOfRule, popup, rule.count);
            if (!passed) return false;
            rule.count -= *passed;
            icalproperty_set_rrule(rrule, rule);
        }
    }
    ShiftTimes(item, static_cast<int64_t>(popup) - firstOfRule, zones);
    return true;
}

// Compares all intervals below kNoReminderIndex, which stands for no interval and is left out. The
// strict comparison lets the earlier entry win a tie.
int32_t NearestTableInterval(int64_t seconds) {
    int32_t best = IntervalFromIndex(0);
    for (int i = 1; i < kNoReminderIndex; ++i) {
        const int32_t candidate = IntervalFromIndex(i);
        if (std::llabs(candidate - seconds) < std::llabs(best - seconds)) best = candidate;
    }
    return best;
}

bool ReadReminder(icalcomponent* item, const std::vector<icalcomponent*>& instances, const CalendarZones& zones,
                  int32_t now, const ComponentLines* lines, ReminderReading& reading, CalendarError& error) {
    // Each call uses a new reader and resets `reading`, so a caller may read the same item again
    // after changing it, as ApplyReminderOnto does.
    return ItemReader(item, zones, now, lines, error).Read(instances, reading);
}

icalcomponent* NewTodoFor(const ReminderFields& f, const std::string& uid, int32_t created, int32_t now) {
    icalcomponent* todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
    icalcomponent_add_property(todo, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(todo, icalproperty_new_dtstamp(Utc(now)));
    icalcomponent_add_property(todo, icalproperty_new_created(Utc(created)));
    // Each export is the store's word as it stands now.
    icalcomponent_add_property(todo, icalproperty_new_lastmodified(Utc(now)));
    icalcomponent_add_property(todo, icalproperty_new_sequence(0));
    icalcomponent_add_property(todo, icalproperty_new_summary(f.text.c_str()));
    const bool repeats = !f.repeat.series.empty();
    if (repeats) {
        std::vector<icalcomponent*> zones;
        for (icalproperty* p : SeriesProperties(f.repeat.series, zones)) icalcomponent_add_property(todo, p);
        for (icalcomponent* zone : zones) icalcomponent_free(zone);  // the series' own zones are written by the caller
    } else {
        icalcomponent_add_property(todo, icalproperty_new_due(Utc(f.due)));
    }
    SetStatus(todo, f.finished, now);
    if (f.interval > 0) {
        SetXProperty(todo, kIntervalProperty, std::to_string(f.interval));
        icalcomponent_add_component(todo, MakeAlarm(f.text, TriggerAtStartOrEnd(!repeats), f.interval));
    }
    return todo;
}

bool ApplyReminderOnto(icalcomponent* copy, const ReminderFields& f, const CalendarZones& zones, int32_t now,
                       SeriesStart seriesStart) {
    CalendarError ignored;
    ReminderReading was;
    if (!ReadReminder(copy, {}, zones, now, nullptr, was, ignored)) return false;
    bool changed = false;
    if (f.text != was.fields.text) {
        icalcomponent_set_summary(copy, f.text.c_str());
        // Our own alarm says the reminder's text: the old one would stay on the other clients.
        if (icalcomponent* own = OwnNagAlarm(copy, was.fields.interval)) {
            icalproperty* description = icalcomponent_get_first_property(own, ICAL_DESCRIPTION_PROPERTY);
            if (description && was.fields.text == icalproperty_get_description(description)) {
                icalproperty_set_description(description, f.text.c_str());
            }
        }
        changed = true;
    }
    const bool seriesChanged = !SameFieldValue(f.repeat, was.fields.repeat);
    if (seriesChanged) {
        ReplaceSeries(copy, f.repeat);
        changed = true;
    }
    const bool todo = icalcomponent_isa(copy) == ICAL_VTODO_COMPONENT;
    if (todo && f.finished != was.fields.finished) {
        SetStatus(copy, f.finished, now);
        changed = true;
    }
    if (f.interval != was.fields.interval) {
        SetXProperty(copy, kIntervalProperty, std::to_string(f.interval));
        // Our own nagging alarm follows the interval, or goes with 不提醒 (No reminder): left as it was, the
        // other clients would nag at the old pace. Other alarms stay as they are.
        if (icalcomponent* own = OwnNagAlarm(copy, was.fields.interval)) {
            if (f.interval >= 1) {
                Replace(own, icalproperty_new_repeat(static_cast<int>(kDaySeconds / f.interval)));
                Replace(own, icalproperty_new_duration(icaldurationtype_from_int(f.interval)));
            } else {
                icalcomponent_remove_component(copy, own);
                icalcomponent_free(own);
            }
        }
        bool hasAlarm = false;
        for (icalcomponent* a = icalcomponent_get_first_component(copy, ICAL_VALARM_COMPONENT); a && !hasAlarm;
             a = icalcomponent_get_next_component(copy, ICAL_VALARM_COMPONENT)) {
            hasAlarm = IsRaisingAlarm(a);
        }
        if (f.interval >= 1 && !hasAlarm) {
            // A series is reminded of at each occurrence: a time of its own would be one alarm
            // for all of them, which other readers move along with every occurrence.
            icalproperty* trigger = nullptr;
            if (f.repeat.series.empty()) {
                icaltriggertype at = icaltriggertype_from_int(0);
                at.time = Utc(was.fields.due);
                trigger = icalproperty_new_trigger(at);
            } else {
                trigger = TriggerAtStartOrEnd(todo && icalcomponent_get_first_property(copy, ICAL_DUE_PROPERTY));
            }
            icalcomponent_add_component(copy, MakeAlarm(f.text, trigger, f.interval));
        }
        changed = true;
    }
    // A single item moved here moves in the calendar with its alarms; a series keeps its
    // rule, and the occurrence it stands at here is ours alone unless asked to move on.
    // Only a due time changed here moves it: a new interval alone changes which time the
    // copy reads as due (an alarm's, or the item's own), but not when the item is due.
    ReminderReading after;
    if (f.repeat.series.empty() && (f.due != was.fields.due || !HasOwnTime(copy) || seriesChanged) &&
        ReadReminder(copy, {}, zones, now, nullptr, after, ignored) && after.fields.repeat.series.empty() &&
        after.fate != ItemFate::Skipped && f.due != after.fields.due) {
        if (HasOwnTime(copy)) {
            ShiftTimes(copy, static_cast<int64_t>(f.due) - after.fields.due, zones);
        } else if (todo) {
            icalcomponent_add_property(copy, icalproperty_new_due(Utc(f.due)));
        }
        changed = true;
    }
    if (seriesStart == SeriesStart::MovesOn && !f.repeat.series.empty() && MoveSeriesOn(copy, f.due, zones)) {
        changed = true;
    }
    if (!changed) return false;
    icalproperty* sequence = icalcomponent_get_first_property(copy, ICAL_SEQUENCE_PROPERTY);
    const int next = sequence ? icalproperty_get_sequence(sequence) + 1 : 1;
    Replace(copy, icalproperty_new_sequence(next));
    Replace(copy, icalproperty_new_lastmodified(Utc(now)));
    Replace(copy, icalproperty_new_dtstamp(Utc(now)));
    return true;
}
