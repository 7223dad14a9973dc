// SPDX-License-Identifier: MIT
#include "calendar/ical_export.h"

#include <set>

#include <libical/ical.h>

#include "calendar/component_prints.h"
#include "calendar/ical_parse.h"
#include "calendar/recurrence.h"
#include "calendar/reminder_mapping.h"
#include "data/interval_table.h"
#include "data/utf8_check.h"
#include "data/visible_text.h"

namespace {

// The text as RFC 5545 can carry it: a carriage return is a line break like a line feed,
// and what cannot be written at all becomes U+FFFD.
std::string ExportableText(const std::string& text, std::string& problem) {
    bool invalid = false;
    // Invalid bytes are replaced first, so the loop below can step through whole UTF-8 sequences.
    const std::string valid = WithReplacementCharacters(text, &invalid);
    std::string out;
    bool controls = false;
    char32_t cp;
    for (size_t i = 0; i < valid.size();) {
        const size_t length = Utf8SequenceAt(valid, i, cp);
        if (cp == '\r') {
            out += '\n';
            // Steps over the line feed of a CR LF pair, so "a\r\nb" gives one line break and not
            // two.
            if (i + 1 < valid.size() && valid[i + 1] == '\n') ++i;
        } else if (cp != '\n' && cp != '\t' && (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F))) {
            // U+FFFD in UTF-8. It stands in for control characters other than tab and line breaks,
            // including DEL and the range 0x80 to 0x9F.
            out += "\xEF\xBF\xBD";
            controls = true;
        } else {
            out.append(valid, i, length);
        }
        i += length;
    }
    if (invalid) problem = "its text is not valid UTF-8";
    // Both problems can apply to one text; they are then joined with "and" into a single warning.
    if (controls) problem += std::string(problem.empty() ? "" : " and ") + "its text has control characters";
    return out;
}

ReminderFields FieldsOf(const ExportEntry& entry, std::string& problem) {
    const sNotice& n = entry.notice;
    ReminderFields f;
    f.text = ExportableText(n.noticeContent, problem);
    f.due = n.noticeTime;
    f.interval = n.noticeInterval > 0 ? n.noticeInterval : kNoReminderInterval;
    f.finished = n.isOver != 0;
    if (entry.repeat) f.repeat = *entry.repeat;
    return f;
}

// Builds one VCALENDAR that it owns. Add writes each reminder onto its last copy or as a new
// VTODO, and both ways end in Finish. Components passed to Finish and AddZone change owner: they
// end up in the calendar or are freed.
class CalendarWriter {
public:
    CalendarWriter(const std::string& identity, int32_t now) : m_identity(identity), m_now(now) {
        m_calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
        icalcomponent_add_property(m_calendar, icalproperty_new_prodid("-//Tavro//tavro " TAVRO_VERSION "//ZH"));
        icalcomponent_add_property(m_calendar, icalproperty_new_version("2.0"));
    }
    // Frees the items and zones added to the calendar along with it.
    ~CalendarWriter() { icalcomponent_free(m_calendar); }
    // A copy would hold the same calendar pointer and free it a second time.
    CalendarWriter(const CalendarWriter&) = delete;
    CalendarWriter& operator=(const CalendarWriter&) = delete;

    void Add(const ExportEntry& entry, const ReminderFields& fields) {
        // A copy that cannot be parsed or holds no item falls back to a new VTODO. AddOntoCopy
        // gives up before it adds anything, so nothing is written twice.
        if (entry.agreedCopy && AddOntoCopy(*entry.agreedCopy, fields, entry.seriesStart)) return;
        icalcomponent* todo = NewTodoFor(fields, entry.uid, entry.notice.noticeAddTime, m_now);
        if (!fields.repeat.series.empty()) {
            std::vector<icalcomponent*> zones;
            // Only the zones are wanted from this call, so the properties it returns are freed at
            // once.
            for (icalproperty* p : SeriesProperties(fields.repeat.series, zones)) icalproperty_free(p);
            for (icalcomponent* zone : zones) AddZone(zone);
        }
        Finish(todo, {});
    }

    std::string Text() const {
        char* text = icalcomponent_as_ical_string_r(m_calendar);
        std::string out = text ? text : "";
        icalmemory_free_buffer(text);
        return out;
    }

private:
    bool AddOntoCopy(const std::string& copy, const ReminderFields& fields, SeriesStart seriesStart) {
        IcalComponentPtr calendar = ParseOwnCalendarText(copy);
        if (!calendar) return false;
        icalcomponent* master = nullptr;
        std::vector<icalcomponent*> children;
        for (icalcomponent* c = icalcomponent_get_first_component(calendar.get(), ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(calendar.get(), ICAL_ANY_COMPONENT)) {
            // Collected first, because removing components while libical iterates over them would
            // disturb the iteration.
            children.push_back(c);
            const icalcomponent_kind kind = icalcomponent_isa(c);
            // The first VTODO or VEVENT is taken as the master; later ones are treated as its
            // instances.
            if (master == nullptr && (kind == ICAL_VTODO_COMPONENT || kind == ICAL_VEVENT_COMPONENT)) master = c;
        }
        if (master == nullptr) return false;
        // Changed in place, where the copy's own zones are found.
        ApplyReminderOnto(master, fields, ZonesOf(calendar.get()), m_now, seriesStart);
        std::vector<icalcomponent*> instances;
        for (icalcomponent* c : children) {
            // Detached so that freeing the parsed calendar does not take the component with it.
            // From here each one has to be added to the output or freed.
            icalcomponent_remove_component(calendar.get(), c);
            const icalcomponent_kind kind = icalcomponent_isa(c);
            if (kind == ICAL_VTIMEZONE_COMPONENT) {
                AddZone(c);
            } else if (c != master && (kind == ICAL_VTODO_COMPONENT || kind == ICAL_VEVENT_COMPONENT)) {
                instances.push_back(c);
            } else if (c != master) {
                icalcomponent_free(c);
            }
        }
        Finish(master, instances);
        return true;
    }

    void Finish(icalcomponent* item, const std::vector<icalcomponent*>& instances) {
        // Taken after the reminder's changes are applied, so the prints describe what the file
        // will say. Without an identity no store could claim them, and they are left out.
        if (!m_identity.empty()) SetAgreedPrints(item, m_identity, PrintsOf(item, instances));
        icalcomponent_add_component(m_calendar, item);
        for (icalcomponent* instance : instances) icalcomponent_add_component(m_calendar, instance);
    }

    // Each zone once, before the items that use it.
    void AddZone(icalcomponent* zone) {
        icalproperty* id = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY);
        // insert reports false for a TZID already written, so the first definition is kept and
        // later ones are freed. A zone without a TZID could not be referred to and is dropped.
        if (id == nullptr || !m_zones.insert(icalproperty_get_tzid(id)).second) {
            icalcomponent_free(zone);
            return;
        }
        icalcomponent_add_component(m_calendar, zone);
    }

    std::string m_identity;
    int32_t m_now;
    icalcomponent* m_calendar;
    // The TZIDs written so far, shared by all items of this calendar.
    std::set<std::string> m_zones;
};

}  // namespace

std::string WriteCalendar(const std::vector<ExportEntry>& entries, const std::string& storeIdentity, int32_t now,
                          std::vector<std::string>& warnings) {
    CalendarWriter writer(storeIdentity, now);
    for (const ExportEntry& entry : entries) {
        std::string problem;
        const ReminderFields fields = FieldsOf(entry, problem);
        if (!problem.empty()) {
            // A warning does not stop the export: the reminder is still written, and the excerpt
            // quotes its cleaned text.
            warnings.push_back("reminder " + std::to_string(entry.notice.ID) + " " + QuotedExcerpt(fields.text) + ": " +
                               problem + ", written as U+FFFD");
        }
        writer.Add(entry, fields);
    }
    return writer.Text();
}
