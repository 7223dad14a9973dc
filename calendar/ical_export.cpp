// SPDX-License-Identifier: MIT
#include "calendar/ical_export.h"

#include <memory>

#include <libical/ical.h>

#include "calendar/component_prints.h"
#include "calendar/ical_component.h"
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

const char kTail[] = "END:VCALENDAR\r\n";

}  // namespace

// The calendar's BEGIN and properties as libical writes an empty one.
std::string CalendarWriter::Head() {
    static const std::string head = [] {
        icalcomponent* calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
        icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Tavro//tavro " TAVRO_VERSION "//ZH"));
        icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
        std::string text = ComponentText(calendar);
        icalcomponent_free(calendar);
        if (text.ends_with(kTail)) text.resize(text.size() - (sizeof kTail - 1));
        return text;
    }();
    return head;
}

std::string CalendarWriter::Tail() { return kTail; }

void CalendarWriter::AddZones(const std::vector<icalcomponent*>& zones) {
    for (icalcomponent* zone : zones) {
        icalproperty* id = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY);
        if (id != nullptr && m_tzids.insert(icalproperty_get_tzid(id)).second)
            m_zoneTexts.push_back(ComponentText(zone));
    }
}

// A VCALENDAR's VTIMEZONEs come first, each before the one added before it.
std::string CalendarWriter::Zones() const {
    std::string text;
    for (auto zone = m_zoneTexts.rbegin(); zone != m_zoneTexts.rend(); ++zone) text += *zone;
    return text;
}

std::string CalendarWriter::Entry(const ExportEntry& entry, std::vector<std::string>& warnings) {
    std::string problem;
    const ReminderFields fields = FieldsOf(entry, problem);
    if (!problem.empty()) {
        warnings.push_back("reminder " + std::to_string(entry.notice.ID) + " " + QuotedExcerpt(fields.text) + ": " +
                           problem + ", written as U+FFFD");
    }
    std::string text;
    if (entry.agreedCopy && OntoCopy(*entry.agreedCopy, fields, entry.seriesStart, text)) return text;
    IcalComponentPtr todo(NewTodoFor(fields, entry.uid, entry.notice.noticeAddTime, m_now));
    if (!fields.repeat.series.empty()) {
        std::vector<icalcomponent*> zones;
        for (icalproperty* p : SeriesProperties(fields.repeat.series, zones, &m_copies)) icalproperty_free(p);
        AddZones(zones);
        for (icalcomponent* zone : zones) icalcomponent_free(zone);
    }
    return Item(todo.get(), {});
}

bool CalendarWriter::OntoCopy(const std::string& copy, const ReminderFields& fields, SeriesStart seriesStart,
                              std::string& text) {
    const std::unique_ptr<OwnCalendars::Reading> calendar = m_copies.Read(copy);
    if (!calendar) return false;
    icalcomponent* master = nullptr;
    for (icalcomponent* c : calendar->items()) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind == ICAL_VTODO_COMPONENT || kind == ICAL_VEVENT_COMPONENT) {
            master = c;
            break;
        }
    }
    if (master == nullptr) return false;
    // Changed in place, where the copy's own zones are found.
    ApplyReminderOnto(master, fields, calendar->zones(), m_now, seriesStart);
    std::vector<icalcomponent*> instances;
    for (icalcomponent* c : calendar->items()) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (c != master && (kind == ICAL_VTODO_COMPONENT || kind == ICAL_VEVENT_COMPONENT)) instances.push_back(c);
    }
    AddZones(calendar->zones().timezones);
    text = Item(master, instances);
    return true;
}

std::string CalendarWriter::Item(icalcomponent* item, const std::vector<icalcomponent*>& instances) {
    if (!m_identity.empty()) SetAgreedPrints(item, m_identity, PrintsOf(item, instances));
    std::string text = ComponentText(item);
    for (icalcomponent* instance : instances) text += ComponentText(instance);
    return text;
}

std::string WriteCalendar(const std::vector<ExportEntry>& entries, const std::string& storeIdentity, int32_t now,
                          std::vector<std::string>& warnings) {
    CalendarWriter writer(storeIdentity, now);
    std::string items;
    for (const ExportEntry& entry : entries) items += writer.Entry(entry, warnings);
    return CalendarWriter::Head() + writer.Zones() + items + CalendarWriter::Tail();
}
