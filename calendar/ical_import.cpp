// SPDX-License-Identifier: MIT
#include "calendar/ical_import.h"

#include <charconv>
#include <limits>
#include <memory>

#include <libical/ical.h>

#include "calendar/ical_lines.h"
#include "calendar/ical_names.h"
#include "data/interval_table.h"
#include "data/notice_time.h"

namespace {

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

bool IsTableInterval(int64_t seconds) {
    return seconds > 0 && seconds <= std::numeric_limits<int32_t>::max() &&
           IntervalFromIndex(IndexForInterval(static_cast<int32_t>(seconds))) == seconds;
}

// Reads one VTODO or VEVENT; `lines` says where its parts are in the file.
class ComponentReader {
public:
    ComponentReader(icalcomponent* comp, const ComponentLines& lines, int32_t now)
        : m_comp(comp), m_lines(lines), m_now(now) {}

    bool Read(CalendarReading& reading, CalendarError& error) {
        m_error = &error;
        if (!CheckReadable()) return false;
        const char* summary = icalcomponent_get_summary(m_comp);
        if (summary == nullptr || *summary == '\0') {
            ++reading.skipped;
            return true;
        }
        CalendarItem item;
        sNotice& n = item.notice;
        n.noticeContent = summary;
        if (!ReadInterval(n.noticeInterval)) return false;

        const bool todo = icalcomponent_isa(m_comp) == ICAL_VTODO_COMPONENT;
        icalproperty* due = todo ? icalcomponent_get_first_property(m_comp, ICAL_DUE_PROPERTY) : nullptr;
        if (due == nullptr) due = icalcomponent_get_first_property(m_comp, ICAL_DTSTART_PROPERTY);
        if (due != nullptr) {
            if (!ReadTime(due, n.noticeTime)) return false;
        } else {
            // No time at all: due now, as a reminder added now would be.
            n.noticeTime = AddSeconds32(m_now, n.noticeInterval);
        }
        n.noticeAddTime = m_now;
        if (icalproperty* created = icalcomponent_get_first_property(m_comp, ICAL_CREATED_PROPERTY)) {
            if (!ReadTime(created, n.noticeAddTime)) return false;
            item.hasCreated = true;
        }
        n.isOver = todo && (icalcomponent_get_status(m_comp) == ICAL_STATUS_COMPLETED ||
                            icalcomponent_get_first_property(m_comp, ICAL_COMPLETED_PROPERTY) != nullptr);

        const char* uid = icalcomponent_get_uid(m_comp);
        item.uid = uid && *uid ? uid : "no-uid:" + std::to_string(n.noticeTime) + ":" + n.noticeContent;
        reading.items.push_back(std::move(item));
        return true;
    }

private:
    bool Fail(int line, std::string reason) {
        *m_error = {line, std::move(reason)};
        return false;
    }

    // The parser drops a property whose value it cannot read and leaves a note;
    // refuse the file when that happened to a property a reminder is made from.
    bool CheckReadable() {
        static const struct {
            const char* key;
            icalproperty_kind kind;
        } kUsed[] = {
            {"SUMMARY", ICAL_SUMMARY_PROPERTY},
            {"DUE", ICAL_DUE_PROPERTY},
            {"DTSTART", ICAL_DTSTART_PROPERTY},
            {"STATUS", ICAL_STATUS_PROPERTY},
            {"COMPLETED", ICAL_COMPLETED_PROPERTY},
            {"CREATED", ICAL_CREATED_PROPERTY},
            {"UID", ICAL_UID_PROPERTY},
            {"VALARM/REPEAT", ICAL_REPEAT_PROPERTY},
            {"VALARM/DURATION", ICAL_DURATION_PROPERTY},
        };
        for (const auto& used : kUsed) {
            const auto at = m_lines.properties.find(used.key);
            if (at == m_lines.properties.end()) continue;
            const bool inAlarm = std::string_view(used.key).starts_with("VALARM/");
            if (inAlarm ? AlarmProperty(used.kind) != nullptr
                        : icalcomponent_get_first_property(m_comp, used.kind) != nullptr) {
                continue;
            }
            const std::string name = inAlarm ? std::string(used.key + 7) : used.key;
            return Fail(at->second, ParserNote(name));
        }
        return true;
    }

    icalproperty* AlarmProperty(icalproperty_kind kind) const {
        for (icalcomponent* alarm = icalcomponent_get_first_component(m_comp, ICAL_VALARM_COMPONENT); alarm;
             alarm = icalcomponent_get_next_component(m_comp, ICAL_VALARM_COMPONENT)) {
            if (icalproperty* p = icalcomponent_get_first_property(alarm, kind)) return p;
        }
        return nullptr;
    }

    // The parser's own words about `name`, from the component or its alarms.
    std::string ParserNote(const std::string& name) const {
        const std::string mention = " " + name + " ";
        std::string note;
        auto scan = [&](icalcomponent* c) {
            for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p && note.empty();
                 p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
                const char* text = icalproperty_get_xlicerror(p);
                if (text && std::string(text).find(mention) != std::string::npos) note = text;
            }
        };
        scan(m_comp);
        for (icalcomponent* alarm = icalcomponent_get_first_component(m_comp, ICAL_VALARM_COMPONENT); alarm;
             alarm = icalcomponent_get_next_component(m_comp, ICAL_VALARM_COMPONENT)) {
            scan(alarm);
        }
        return note.empty() ? "the " + name + " value cannot be read" : note;
    }

    bool ReadTime(icalproperty* prop, int32_t& seconds) {
        const std::string name = icalproperty_kind_to_string(icalproperty_isa(prop));
        const int line = m_lines.LineOf(name);
        const icaltimetype t = icalproperty_get_datetime_with_component(prop, m_comp);
        if (icalparameter* tzid = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER)) {
            if (t.zone == nullptr) {
                return Fail(line, std::string("unknown time zone \"") + icalparameter_get_tzid(tzid) +
                                      "\": no VTIMEZONE of that name and no system zone");
            }
        }
        // The parser takes a 13th month or a 30th of February and rolls it over.
        const bool real = t.month >= 1 && t.month <= 12 && t.day >= 1 &&
                          t.day <= icaltime_days_in_month(t.month, t.year) && t.hour >= 0 && t.hour <= 23 &&
                          t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 60;
        if (!real) return Fail(line, "the " + name + " value is not a real date and time");
        int64_t epoch;
        if (t.zone != nullptr && !t.is_date) {
            epoch = icaltime_as_timet_with_zone(t, t.zone);
        } else {
            // Floating times and all-day dates are the user's own local time.
            LocalDateTime local;
            local.year = t.year, local.month = t.month, local.day = t.day;
            if (!t.is_date) local.hour = t.hour, local.minute = t.minute, local.second = t.second;
            epoch = LocalToEpoch(local);
        }
        if (epoch < std::numeric_limits<int32_t>::min() || epoch > std::numeric_limits<int32_t>::max()) {
            return Fail(line, "the " + name + " time lies outside the years 1901 to 2038 that reminders can hold");
        }
        seconds = static_cast<int32_t>(epoch);
        return true;
    }

    bool ReadInterval(int32_t& interval) {
        interval = kNoReminderInterval;
        for (icalproperty* p = icalcomponent_get_first_property(m_comp, ICAL_X_PROPERTY); p;
             p = icalcomponent_get_next_property(m_comp, ICAL_X_PROPERTY)) {
            const char* name = icalproperty_get_x_name(p);
            if (name == nullptr || std::string_view(name) != kIntervalProperty) continue;
            const char* value = icalproperty_get_x(p);
            const std::string_view text = value ? value : "";
            int64_t seconds = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
                return Fail(m_lines.LineOf(kIntervalProperty),
                            std::string(kIntervalProperty) + " is not a whole number of seconds");
            }
            if (IsTableInterval(seconds)) interval = static_cast<int32_t>(seconds);
            return true;
        }
        for (icalcomponent* alarm = icalcomponent_get_first_component(m_comp, ICAL_VALARM_COMPONENT); alarm;
             alarm = icalcomponent_get_next_component(m_comp, ICAL_VALARM_COMPONENT)) {
            icalproperty* repeat = icalcomponent_get_first_property(alarm, ICAL_REPEAT_PROPERTY);
            icalproperty* duration = icalcomponent_get_first_property(alarm, ICAL_DURATION_PROPERTY);
            if (repeat == nullptr || duration == nullptr || icalproperty_get_repeat(repeat) < 1) continue;
            const int seconds = icaldurationtype_as_int(icalproperty_get_duration(duration));
            if (IsTableInterval(seconds)) interval = seconds;
            return true;
        }
        return true;
    }

    icalcomponent* m_comp;
    const ComponentLines& m_lines;
    int32_t m_now;
    CalendarError* m_error = nullptr;
};

// Each VCALENDAR of the file: the root itself, or the children of the root that wraps several.
std::vector<icalcomponent*> Calendars(icalcomponent* root) {
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) return {root};
    std::vector<icalcomponent*> calendars;
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT)) {
        calendars.push_back(c);
    }
    return calendars;
}

}  // namespace

bool ReadCalendar(const std::string& text, int32_t now, CalendarReading& reading, CalendarError& error) {
    reading = {};
    std::vector<ComponentLines> lines;
    if (!ScanCalendarLines(text, lines, error)) return false;
    std::unique_ptr<icalcomponent, ComponentFree> root(icalparser_parse_string(text.c_str()));
    if (!root) {
        error = {1, "not an iCalendar file"};
        return false;
    }
    size_t index = 0;
    for (icalcomponent* calendar : Calendars(root.get())) {
        for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
            const icalcomponent_kind kind = icalcomponent_isa(c);
            if (kind != ICAL_VTODO_COMPONENT && kind != ICAL_VEVENT_COMPONENT) continue;
            if (index >= lines.size()) {
                error = {1, "the calendar's components cannot be told apart"};
                reading = {};
                return false;
            }
            if (!ComponentReader(c, lines[index++], now).Read(reading, error)) {
                reading = {};
                return false;
            }
        }
    }
    return true;
}
