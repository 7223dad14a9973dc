// SPDX-License-Identifier: MIT
#include "calendar/ical_component.h"

namespace {

// The first X- property named `name` for which `accept` holds.
template <class Accept>
icalproperty* FirstX(icalcomponent* comp, std::string_view name, Accept accept) {
    for (icalproperty* p = icalcomponent_get_first_property(comp, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(comp, ICAL_X_PROPERTY)) {
        const char* pName = icalproperty_get_x_name(p);
        if (pName != nullptr && name == pName && accept(p)) return p;
    }
    return nullptr;
}

// Takes libical's buffer of text and frees it.
std::string Taken(char* text) {
    std::string out = text ? text : "";
    icalmemory_free_buffer(text);
    return out;
}

}  // namespace

icalproperty* FindXProperty(icalcomponent* comp, std::string_view name) {
    return FirstX(comp, name, [](icalproperty*) { return true; });
}

const char* XPropertyValue(icalcomponent* comp, std::string_view name) {
    icalproperty* p = FirstX(comp, name, [](icalproperty* q) { return icalproperty_get_x(q) != nullptr; });
    return p ? icalproperty_get_x(p) : nullptr;
}

void AddXProperty(icalcomponent* comp, const char* name, const std::string& value) {
    icalproperty* p = icalproperty_new_x(value.c_str());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(comp, p);
}

void SetXProperty(icalcomponent* comp, const char* name, const std::string& value) {
    if (icalproperty* old = FindXProperty(comp, name)) {
        icalcomponent_remove_property(comp, old);
        icalproperty_free(old);
    }
    AddXProperty(comp, name, value);
}

std::string ComponentText(icalcomponent* comp) { return Taken(icalcomponent_as_ical_string_r(comp)); }

std::string PropertyText(icalproperty* prop) { return Taken(icalproperty_as_ical_string_r(prop)); }
