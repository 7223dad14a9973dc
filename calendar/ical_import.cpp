// SPDX-License-Identifier: MIT
#include "calendar/ical_import.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <set>
#include <unordered_map>

#include <libical/ical.h>

#include "calendar/ical_component.h"
#include "calendar/ical_lines.h"
#include "calendar/ical_parse.h"
#include "calendar/own_calendars.h"
#include "calendar/recurrence.h"

namespace {

// Turns calendar text into a list of items to import, and reads back the copy kept of one. The
// text is scanned into lines, parsed into components and grouped by UID; each group is then read
// as one item, a master plus the moved instances that carry a RECURRENCE-ID. Scanned and parsed
// items are matched by position, so both sides must count the same components in the same order.
// Groups hold borrowed pointers into the parsed tree and the scan, which must outlive them. An
// error ends the whole read and empties the result, while a skipped item is only counted.
struct Group {
    icalcomponent* master = nullptr;
    const ComponentLines* lines = nullptr;
    std::vector<icalcomponent*> instances;
};

// An absent SEQUENCE counts as 0, the default iCalendar gives it.
int SequenceOf(icalcomponent* item) {
    icalproperty* p = icalcomponent_get_first_property(item, ICAL_SEQUENCE_PROPERTY);
    return p ? icalproperty_get_sequence(p) : 0;
}

// Seconds since the epoch, or 0 when the item has no LAST-MODIFIED.
int64_t LastModifiedOf(icalcomponent* item) {
    icalproperty* p = icalcomponent_get_first_property(item, ICAL_LASTMODIFIED_PROPERTY);
    return p ? static_cast<int64_t>(icaltime_as_timet(icalproperty_get_lastmodified(p))) : 0;
}

// Looks at the component's own properties, not at those of its alarms. The set drops repeats, so a
// zone named by both DTSTART and DUE is copied once.
void CollectZoneNames(icalcomponent* comp, std::set<std::string>& names) {
    for (icalproperty* p = icalcomponent_get_first_property(comp, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(comp, ICAL_ANY_PROPERTY)) {
        if (icalparameter* tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER)) {
            names.insert(icalparameter_get_tzid(tzid));
        }
    }
}

// The item, its instances and the VTIMEZONEs they name, as a calendar of their own.
std::string CopyOf(const Group& group, const CalendarZones& zones) {
    icalcomponent* calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Tavro//agreed copy//EN"));
    if (zones.floatingZone != nullptr) {
        AddXProperty(calendar, "X-WR-TIMEZONE", zones.floatingZoneName);
    }
    std::set<std::string> names;
    CollectZoneNames(group.master, names);
    for (icalcomponent* instance : group.instances) CollectZoneNames(instance, names);
    for (const std::string& name : names) {
        if (icalcomponent* vtz = TimezoneNamed(zones, name)) {
            icalcomponent_add_component(calendar, icalcomponent_new_clone(vtz));
        }
    }
    icalcomponent_add_component(calendar, icalcomponent_new_clone(group.master));
    for (icalcomponent* instance : group.instances) {
        icalcomponent_add_component(calendar, icalcomponent_new_clone(instance));
    }
    std::string text = ComponentText(calendar);
    icalcomponent_free(calendar);
    return text;
}

// What names an item without a UID: what it says and when, the same at every import.
std::string KeyWithoutUid(const ComponentPrints& prints) {
    // 13 + 16 + 1 + 16 + 6 characters and the terminating null make 53, which fits.
    char key[64];
    std::snprintf(key, sizeof key, "tavro-no-uid-%016llx-%016llx@tavro", static_cast<unsigned long long>(prints.text),
                  static_cast<unsigned long long>(prints.when));
    return key;
}

// A fingerprint of bytes, 128-bit FNV-1a: the same in every build, and too wide for two
// texts an item takes to share one by chance.
class FilePrint {
public:
    void Add(std::string_view bytes) {
        for (unsigned char c : bytes) Mix(c);
        // The length too, so that "ab"+"c" stays apart from "a"+"bc".
        for (size_t n = bytes.size(), i = 0; i < sizeof n; ++i, n >>= 8) Mix(static_cast<unsigned char>(n & 0xff));
    }

    std::string Hex() const {
        char text[33];
        std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(m_hash >> 64),
                      static_cast<unsigned long long>(m_hash));
        return text;
    }

private:
    __extension__ using Word = unsigned __int128;
    static constexpr Word kPrime = (Word{1} << 88) + (Word{1} << 8) + 0x3b;
    void Mix(unsigned char c) {
        m_hash ^= c;
        m_hash *= kPrime;
    }

    Word m_hash = (Word{0x6c62272e07bb0142ULL} << 64) | 0x62b821756295c58dULL;
};

// One UID's components in the outline: the master (a component without RECURRENCE-ID)
// and the instances that move or cancel its occurrences.
struct SpanGroup {
    std::string uid;
    const ComponentSpan* master = nullptr;
    std::vector<const ComponentSpan*> instances;
};

// Components parsed for one item, held on their calendar (whose zones their times name)
// while they are read, and freed with it.
class ParsedItem {
public:
    explicit ParsedItem(icalcomponent* calendar) : m_calendar(calendar) {}
    ~ParsedItem() {
        for (icalcomponent* c : m_components) {
            icalcomponent_remove_component(m_calendar, c);
            icalcomponent_free(c);
        }
    }
    ParsedItem(const ParsedItem&) = delete;
    ParsedItem& operator=(const ParsedItem&) = delete;

    icalcomponent* Add(const std::vector<ContentLine>& lines) {
        IcalComponentPtr component = ParseComponentLines(lines);
        if (!component) return nullptr;
        icalcomponent_add_component(m_calendar, component.get());
        m_components.push_back(component.get());
        return component.release();
    }

private:
    icalcomponent* m_calendar;
    std::vector<icalcomponent*> m_components;
};

// Each VCALENDAR of the file, each with its items grouped by UID in file order; each
// item parsed only when it is read, and freed once it is handed on.
class FileReader {
public:
    FileReader(std::string_view text, int32_t now, CalendarItemSink& sink, CalendarReading& tally, CalendarError& error)
        : m_text(text), m_now(now), m_sink(sink), m_tally(tally), m_error(error) {}

    CalendarRead Read(const CalendarOutline& outline) {
        for (const CalendarSpan& calendar : outline.calendars) {
            if (const CalendarRead read = ReadCalendarSpan(calendar); read != CalendarRead::Done) return read;
        }
        return CalendarRead::Done;
    }

private:
    CalendarRead ReadCalendarSpan(const CalendarSpan& span) {
        // The zones first: the calendar's own properties and VTIMEZONEs, which every item's
        // times are read with.
        const std::vector<ContentLine> head = CalendarHeadLines(m_text, span);
        IcalComponentPtr calendar = ParseComponentLines(head);
        if (!calendar) return Refuse(span.line, "the calendar's components cannot be told apart");
        CalendarZones zones = ZonesOf(calendar.get());
        zones.ownCalendars = &m_series;
        FilePrint headPrint;
        for (const ContentLine& line : head) headPrint.Add(line.text);

        std::deque<SpanGroup> groups;
        std::unordered_map<std::string_view, size_t> byUid;
        for (const ComponentSpan& child : span.children) {
            if (child.kind == ComponentKind::Todo || child.kind == ComponentKind::Event)
                AddToGroup(child, groups, byUid);
        }
        for (const SpanGroup& group : groups) {
            if (const CalendarRead read = ReadGroup(group, calendar.get(), zones, headPrint);
                read != CalendarRead::Done)
                return read;
        }
        return CalendarRead::Done;
    }

    // The UID an item goes by and whether it moves an occurrence, as a parse of the
    // whole component gives them: from its UID and RECURRENCE-ID lines alone.
    void Identify(const ComponentSpan& child, std::string& uid, bool& instance) const {
        uid.clear();
        instance = false;
        if (child.uid == std::string_view::npos && child.recurrenceId == std::string_view::npos) return;
        IcalComponentPtr probe;
        if (child.moreIds) {
            probe = ParseComponentLines(ContentLinesOf(m_text, child.begin, child.end, child.line));
        } else {
            const std::string kind = child.kind == ComponentKind::Todo ? "VTODO" : "VEVENT";
            std::vector<ContentLine> lines{{child.line, "BEGIN:" + kind}};
            for (const size_t at : {child.uid, child.recurrenceId}) {
                if (at != std::string_view::npos) lines.push_back({child.line, ContentLineAt(m_text, at)});
            }
            lines.push_back({child.line, "END:" + kind});
            probe = ParseComponentLines(lines);
        }
        if (!probe) return;
        if (const char* given = icalcomponent_get_uid(probe.get())) uid = given;
        instance = icalcomponent_get_first_property(probe.get(), ICAL_RECURRENCEID_PROPERTY) != nullptr;
    }

    void AddToGroup(const ComponentSpan& child, std::deque<SpanGroup>& groups,
                    std::unordered_map<std::string_view, size_t>& byUid) const {
        std::string uid;
        bool instance = false;
        Identify(child, uid, instance);
        if (uid.empty()) {
            groups.push_back({"", &child, {}});
            return;
        }
        auto at = byUid.find(uid);
        if (at == byUid.end()) {
            groups.push_back({std::move(uid), nullptr, {}});
            at = byUid.emplace(groups.back().uid, groups.size() - 1).first;
        }
        SpanGroup& group = groups[at->second];
        if (instance) {
            group.instances.push_back(&child);
        } else if (group.master == nullptr) {
            group.master = &child;
        }
    }

    std::string PrintOf(const FilePrint& head, const SpanGroup& group) const {
        FilePrint print = head;
        print.Add(m_text.substr(group.master->begin, group.master->end - group.master->begin));
        for (const ComponentSpan* instance : group.instances) {
            print.Add(m_text.substr(instance->begin, instance->end - instance->begin));
        }
        return print.Hex();
    }

    CalendarRead ReadGroup(const SpanGroup& group, icalcomponent* calendar, const CalendarZones& zones,
                           const FilePrint& head) {
        if (group.master != nullptr) {
            std::string print;
            if (!group.uid.empty()) {
                print = PrintOf(head, group);
                if (m_sink.Known(group.uid, print)) return CalendarRead::Done;
            }
            ParsedItem parsed(calendar);
            const std::vector<ContentLine> lines =
                ContentLinesOf(m_text, group.master->begin, group.master->end, group.master->line);
            const ComponentLines where = LinesOfComponent(lines);
            Group item{parsed.Add(lines), &where, {}};
            if (item.master == nullptr)
                return Refuse(group.master->line, "the calendar's components cannot be told apart");
            for (const ComponentSpan* instance : group.instances) {
                icalcomponent* c = parsed.Add(ContentLinesOf(m_text, instance->begin, instance->end, instance->line));
                if (c == nullptr) return Refuse(instance->line, "the calendar's components cannot be told apart");
                item.instances.push_back(c);
            }
            return ReadItem(group.uid, item, zones, print);
        }
        // Moved instances whose series is not in the file: each stands alone.
        for (const ComponentSpan* instance : group.instances) {
            ParsedItem parsed(calendar);
            Group alone{
                parsed.Add(ContentLinesOf(m_text, instance->begin, instance->end, instance->line)), nullptr, {}};
            if (alone.master == nullptr)
                return Refuse(instance->line, "the calendar's components cannot be told apart");
            icalproperty* id = icalcomponent_get_first_property(alone.master, ICAL_RECURRENCEID_PROPERTY);
            std::string key = PropertyText(id);
            while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
            if (const CalendarRead read = ReadItem(group.uid + "/" + key, alone, zones, {}); read != CalendarRead::Done)
                return read;
        }
        return CalendarRead::Done;
    }

    CalendarRead ReadItem(const std::string& uid, const Group& group, const CalendarZones& zones,
                          std::string filePrint) {
        CalendarItem item;
        if (!ReadReminder(group.master, group.instances, zones, m_now, group.lines, item.reading, m_error))
            return CalendarRead::Refused;
        if (!item.reading.warning.empty()) m_tally.warnings.push_back(item.reading.warning);
        if (item.reading.fate == ItemFate::Skipped) {
            ++m_tally.skipped[item.reading.skipReason];
            if (!uid.empty() && icalcomponent_isa(group.master) == ICAL_VTODO_COMPONENT) {
                m_tally.skippedUids.emplace_back(uid, item.reading.skipReason);
            }
            return CalendarRead::Done;
        }
        item.prints = PrintsOf(group.master, group.instances);
        item.uidGiven = !uid.empty();
        item.uidRepeated = icalcomponent_count_properties(group.master, ICAL_UID_PROPERTY) > 1;
        item.todo = icalcomponent_isa(group.master) == ICAL_VTODO_COMPONENT;
        item.uid = uid.empty() ? KeyWithoutUid(item.prints) : uid;
        item.copy = CopyOf(group, zones);
        item.sequence = SequenceOf(group.master);
        item.lastModified = LastModifiedOf(group.master);
        ReadAgreedPrints(group.master, item.agreedStore, item.agreedPrints);
        item.filePrint = std::move(filePrint);
        return m_sink.Take(std::move(item)) ? CalendarRead::Done : CalendarRead::Stopped;
    }

    CalendarRead Refuse(int line, std::string reason) {
        m_error = {line, std::move(reason)};
        return CalendarRead::Refused;
    }

    std::string_view m_text;
    int32_t m_now;
    CalendarItemSink& m_sink;
    CalendarReading& m_tally;
    CalendarError& m_error;
    OwnCalendars m_series;  // the series the items make, read with zones read once
};

// Every item kept, for a calendar read all at once.
class Collected : public CalendarItemSink {
public:
    explicit Collected(std::vector<CalendarItem>& items) : m_items(items) {}
    bool Known(const std::string&, const std::string&) override { return false; }
    bool Take(CalendarItem&& item) override {
        m_items.push_back(std::move(item));
        return true;
    }

private:
    std::vector<CalendarItem>& m_items;
};

}  // namespace

CalendarRead ReadCalendarItems(std::string_view text, const CalendarOutline& outline, int32_t now,
                               CalendarItemSink& sink, CalendarReading& tally, CalendarError& error) {
    return FileReader(text, now, sink, tally, error).Read(outline);
}

bool ReadCalendar(const std::string& text, int32_t now, CalendarReading& reading, CalendarError& error) {
    reading = {};
    CalendarOutline outline;
    Collected items(reading.items);
    if (ScanCalendar(text, outline, error) &&
        ReadCalendarItems(text, outline, now, items, reading, error) == CalendarRead::Done) {
        return true;
    }
    reading = {};
    return false;
}

bool ReadAgreedCopy(const std::string& copy, ComponentPrints& prints, int& sequence, int64_t& lastModified,
                    OwnCalendars* copies) {
    OwnCalendars alone;
    const std::unique_ptr<OwnCalendars::Reading> calendar = (copies ? *copies : alone).Read(copy);
    if (!calendar) return false;
    icalcomponent* master = nullptr;
    std::vector<icalcomponent*> instances;
    for (icalcomponent* c : calendar->items()) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind != ICAL_VTODO_COMPONENT && kind != ICAL_VEVENT_COMPONENT) continue;
        if (icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY) != nullptr && master != nullptr) {
            instances.push_back(c);
        } else if (master == nullptr) {
            master = c;
        }
    }
    if (master == nullptr) return false;
    prints = PrintsOf(master, instances);
    sequence = SequenceOf(master);
    lastModified = LastModifiedOf(master);
    return true;
}
