// SPDX-License-Identifier: MIT
#include "calendar/ical_import.h"

#include <cstdio>
#include <set>
#include <unordered_map>

#include <libical/ical.h>

#include "calendar/ical_lines.h"
#include "calendar/ical_parse.h"
#include "calendar/recurrence.h"

namespace {

struct Group {
    icalcomponent* master = nullptr;
    const ComponentLines* lines = nullptr;
    std::vector<icalcomponent*> instances;
};

std::string Text(icalcomponent* comp) {
    char* text = icalcomponent_as_ical_string_r(comp);
    std::string out = text ? text : "";
    icalmemory_free_buffer(text);
    return out;
}

std::string PropertyText(icalproperty* p) {
    char* text = icalproperty_as_ical_string_r(p);
    std::string out = text ? text : "";
    icalmemory_free_buffer(text);
    return out;
}

int SequenceOf(icalcomponent* item) {
    icalproperty* p = icalcomponent_get_first_property(item, ICAL_SEQUENCE_PROPERTY);
    return p ? icalproperty_get_sequence(p) : 0;
}

int64_t LastModifiedOf(icalcomponent* item) {
    icalproperty* p = icalcomponent_get_first_property(item, ICAL_LASTMODIFIED_PROPERTY);
    return p ? static_cast<int64_t>(icaltime_as_timet(icalproperty_get_lastmodified(p))) : 0;
}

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
        icalproperty* zone = icalproperty_new_x(zones.floatingZoneName.c_str());
        icalproperty_set_x_name(zone, "X-WR-TIMEZONE");
        icalcomponent_add_property(calendar, zone);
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
    std::string text = Text(calendar);
    icalcomponent_free(calendar);
    return text;
}

// What names an item without a UID: what it says and when, the same at every import.
std::string KeyWithoutUid(const ComponentPrints& prints) {
    char key[64];
    std::snprintf(key, sizeof key, "tavro-no-uid-%016llx-%016llx@tavro", static_cast<unsigned long long>(prints.text),
                  static_cast<unsigned long long>(prints.when));
    return key;
}

// Each VCALENDAR of the file, each with its items grouped by UID in file order.
class FileReader {
public:
    FileReader(int32_t now, CalendarReading& reading, CalendarError& error)
        : m_now(now), m_reading(reading), m_error(error) {}

    bool Read(const std::string& text) {
        ScannedCalendar scanned;
        if (!ScanCalendarLines(text, scanned, m_error)) return false;
        std::vector<IcalComponentPtr> roots = ParseScannedLines(scanned.lines);
        std::vector<ContentLine>().swap(scanned.lines);  // the parser has them now; a big file is big twice
        size_t index = 0;
        for (IcalComponentPtr& root : roots) {
            if (icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) continue;
            std::vector<std::pair<std::string, Group>> groups;
            std::unordered_map<std::string, size_t> byUid;
            for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_ANY_COMPONENT); c;
                 c = icalcomponent_get_next_component(root.get(), ICAL_ANY_COMPONENT)) {
                const icalcomponent_kind kind = icalcomponent_isa(c);
                if (kind != ICAL_VTODO_COMPONENT && kind != ICAL_VEVENT_COMPONENT) continue;
                if (index >= scanned.components.size()) {
                    m_error = {1, "the calendar's components cannot be told apart"};
                    return false;
                }
                AddToGroup(c, &scanned.components[index++], groups, byUid);
            }
            const CalendarZones zones = ZonesOf(root.get());
            for (auto& [uid, group] : groups) {
                if (!ReadGroup(uid, group, zones)) return false;
            }
        }
        return true;
    }

private:
    void AddToGroup(icalcomponent* c, const ComponentLines* lines, std::vector<std::pair<std::string, Group>>& groups,
                    std::unordered_map<std::string, size_t>& byUid) {
        const char* uid = icalcomponent_get_uid(c);
        icalproperty* recurrenceId = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
        if (uid == nullptr || *uid == '\0') {
            groups.push_back({"", Group{c, lines, {}}});
            return;
        }
        const auto [at, added] = byUid.try_emplace(uid, groups.size());
        if (added) groups.emplace_back(uid, Group{});
        Group& group = groups[at->second].second;
        if (recurrenceId != nullptr) {
            group.instances.push_back(c);
        } else if (group.master == nullptr) {
            group.master = c;
            group.lines = lines;
        }
    }

    bool ReadGroup(const std::string& uid, Group& group, const CalendarZones& zones) {
        if (group.master != nullptr) return ReadItem(uid, group, zones);
        // Moved instances whose series is not in the file: each stands alone.
        for (icalcomponent* instance : group.instances) {
            icalproperty* id = icalcomponent_get_first_property(instance, ICAL_RECURRENCEID_PROPERTY);
            std::string key = PropertyText(id);
            while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
            Group alone{instance, nullptr, {}};
            if (!ReadItem(uid + "/" + key, alone, zones)) return false;
        }
        return true;
    }

    bool ReadItem(const std::string& uid, const Group& group, const CalendarZones& zones) {
        CalendarItem item;
        if (!ReadReminder(group.master, group.instances, zones, m_now, group.lines, item.reading, m_error))
            return false;
        if (!item.reading.warning.empty()) m_reading.warnings.push_back(item.reading.warning);
        if (item.reading.fate == ItemFate::Skipped) {
            ++m_reading.skipped[item.reading.skipReason];
            if (!uid.empty() && icalcomponent_isa(group.master) == ICAL_VTODO_COMPONENT) {
                m_reading.skippedUids.emplace_back(uid, item.reading.skipReason);
            }
            return true;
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
        m_reading.items.push_back(std::move(item));
        return true;
    }

    int32_t m_now;
    CalendarReading& m_reading;
    CalendarError& m_error;
};

}  // namespace

bool ReadCalendar(const std::string& text, int32_t now, CalendarReading& reading, CalendarError& error) {
    reading = {};
    if (FileReader(now, reading, error).Read(text)) return true;
    reading = {};
    return false;
}

bool ReadAgreedCopy(const std::string& copy, ComponentPrints& prints, int& sequence, int64_t& lastModified) {
    IcalComponentPtr calendar = ParseOwnCalendarText(copy);
    if (!calendar) return false;
    icalcomponent* master = nullptr;
    std::vector<icalcomponent*> instances;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar.get(), ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar.get(), ICAL_ANY_COMPONENT)) {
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
