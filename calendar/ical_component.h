// SPDX-License-Identifier: MIT
// The small libical chores the calendar code does in many places, written once: an X-
// property found, read, set or added by its name, and a component or a property as text
// (libical's buffer freed).
#pragma once

#include <string>
#include <string_view>

#include <libical/ical.h>

// The first X- property named `name`, or null.
icalproperty* FindXProperty(icalcomponent* comp, std::string_view name);
// The value of the first X- property named `name` that has one, or null.
const char* XPropertyValue(icalcomponent* comp, std::string_view name);
// Adds an X- property, beside any of the same name.
void AddXProperty(icalcomponent* comp, const char* name, const std::string& value);
// The first X- property named `name` replaced by one with `value`, or added.
void SetXProperty(icalcomponent* comp, const char* name, const std::string& value);

std::string ComponentText(icalcomponent* comp);
std::string PropertyText(icalproperty* prop);
