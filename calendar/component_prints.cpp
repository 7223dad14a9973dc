// SPDX-License-Identifier: MIT
#include "calendar/component_prints.h"

#include <charconv>
#include <cstdio>
#include <algorithm>
#include <string_view>

#include "calendar/ical_component.h"

namespace {

// Reduces a calendar item to four 64-bit hashes, one per reminder field, and packs them into a
// property that travels with the item. PrintsOf feeds libical's text of chosen properties into the
// hashes, and ChangedSince compares two results. SetAgreedPrints writes them as
// identity/text/when/interval/status, the layout ReadAgreedPrints expects. Prints from an earlier
// export are compared with fresh ones, so the choice of properties, their order and the hash have
// to stay as they are: otherwise untouched items would look edited.
constexpr const char* kAgreedProperty = "X-TAVRO-AGREED";

// FNV-1a: a stable fingerprint of text, the same in every build.
void Mix(uint64_t& hash, std::string_view text) {
    // Unsigned, so bytes from 0x80 up mix in the same way whether or not the platform's char is
    // signed.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    hash ^= 0xff;  // keeps "ab"+"c" apart from "a"+"bc"
    hash *= 1099511628211ULL;
}

void MixProperties(uint64_t& hash, icalcomponent* comp, icalproperty_kind kind) {
    for (icalproperty* p = icalcomponent_get_first_property(comp, kind); p;
         p = icalcomponent_get_next_property(comp, kind)) {
        Mix(hash, PropertyText(p));
    }
}

void MixX(uint64_t& hash, icalcomponent* comp, std::string_view wanted) {
    for (icalproperty* p = icalcomponent_get_first_property(comp, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(comp, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(p);
        const char* value = icalproperty_get_x(p);
        // Unlike MixProperties, this hashes the value alone, without name or parameters.
        if (name && value && wanted == name) Mix(hash, value);
    }
}

// The FNV-1a starting value. A field with no properties keeps it, so two items that both lack them
// compare as equal.
constexpr uint64_t kSeed = 14695981039346656037ULL;

std::string Hex(uint64_t value) {
    // Sixteen digits and the terminating zero; 255 becomes 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

bool ParseHex(std::string_view text, uint64_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The length test is needed because from_chars accepts shorter numbers: "ff" would parse as
    // 255 but is refused.
    return ec == std::errc() && end == text.data() + text.size() && text.size() == 16;
}

int64_t LastModified(icalcomponent* item) {
    icalproperty* p = icalcomponent_get_first_property(item, ICAL_LASTMODIFIED_PROPERTY);
    // A missing LAST-MODIFIED gives 0, so an item dated after 1970 is newer than one without a
    // date.
    return p ? static_cast<int64_t>(icaltime_as_timet(icalproperty_get_lastmodified(p))) : 0;
}

int Sequence(icalcomponent* item) {
    icalproperty* p = icalcomponent_get_first_property(item, ICAL_SEQUENCE_PROPERTY);
    return p ? icalproperty_get_sequence(p) : 0;
}

}  // namespace

ChangedFields ChangedSince(const ComponentPrints& earlier, const ComponentPrints& later) {
    ChangedFields changed;
    ForEachReminderField([&](auto entry) {
        uint64_t ComponentPrints::*print = &ComponentPrints::text;
        switch (entry.field) {
        case ReminderField::Text: print = &ComponentPrints::text; break;
        case ReminderField::Due:
        case ReminderField::Repeat: print = &ComponentPrints::when; break;
        case ReminderField::Interval: print = &ComponentPrints::interval; break;
        case ReminderField::Finished: print = &ComponentPrints::status; break;
        }
        changed.set(entry.field, earlier.*print != later.*print);
    });
    return changed;
}

ComponentPrints PrintsOf(icalcomponent* item, const std::vector<icalcomponent*>& instances) {
    ComponentPrints prints{kSeed, kSeed, kSeed, kSeed};
    MixProperties(prints.text, item, ICAL_SUMMARY_PROPERTY);
    for (icalproperty_kind kind :
         {ICAL_DTSTART_PROPERTY, ICAL_DUE_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_DURATION_PROPERTY, ICAL_RRULE_PROPERTY,
          ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY}) {
        MixProperties(prints.when, item, kind);
    }
    // Moved or cancelled occurrences belong to the time of the series, so a change in one changes
    // the master's print.
    for (icalcomponent* instance : instances) {
        for (icalproperty_kind kind : {ICAL_RECURRENCEID_PROPERTY, ICAL_DTSTART_PROPERTY, ICAL_STATUS_PROPERTY}) {
            MixProperties(prints.when, instance, kind);
        }
    }
    MixX(prints.interval, item, "X-TAVRO-INTERVAL");
    for (icalcomponent* a = icalcomponent_get_first_component(item, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(item, ICAL_VALARM_COMPONENT)) {
        // An alarm is split over two fields: its trigger says when, while its action and repeats
        // go into the interval.
        MixProperties(prints.when, a, ICAL_TRIGGER_PROPERTY);
        for (icalproperty_kind kind : {ICAL_ACTION_PROPERTY, ICAL_REPEAT_PROPERTY, ICAL_DURATION_PROPERTY}) {
            MixProperties(prints.interval, a, kind);
        }
    }
    for (icalproperty_kind kind : {ICAL_STATUS_PROPERTY, ICAL_COMPLETED_PROPERTY, ICAL_PERCENTCOMPLETE_PROPERTY}) {
        MixProperties(prints.status, item, kind);
    }
    return prints;
}

bool IsNewerRevision(icalcomponent* earlier, icalcomponent* later) {
    // A missing SEQUENCE counts as 0. Sequence 1 beats 0 whatever the dates say; two equal
    // revisions are not newer than each other.
    if (Sequence(later) != Sequence(earlier)) return Sequence(later) > Sequence(earlier);
    return LastModified(later) > LastModified(earlier);
}

void SetAgreedPrints(icalcomponent* item, const std::string& storeIdentity, const ComponentPrints& prints) {
    const std::string value = storeIdentity + "/" + Hex(prints.text) + "/" + Hex(prints.when) + "/" +
                              Hex(prints.interval) + "/" + Hex(prints.status);
    SetXProperty(item, kAgreedProperty, value);
}

bool ReadAgreedPrints(icalcomponent* item, std::string& storeIdentity, ComponentPrints& prints) {
    icalproperty* p = FindXProperty(item, kAgreedProperty);
    const char* value = p ? icalproperty_get_x(p) : nullptr;
    if (value == nullptr) return false;
    std::string_view text = value;
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos || slash == 0) return false;
    storeIdentity = std::string(text.substr(0, slash));
    text.remove_prefix(slash + 1);
    uint64_t* fields[] = {&prints.text, &prints.when, &prints.interval, &prints.status};
    for (uint64_t* field : fields) {
        const std::string_view part = text.substr(0, text.find('/'));
        if (!ParseHex(part, *field)) return false;
        text.remove_prefix(std::min(text.size(), part.size() + 1));
    }
    return true;
}
