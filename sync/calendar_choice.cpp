// SPDX-License-Identifier: MIT
#include "sync/calendar_choice.h"

namespace {
// Picks a calendar by name or by what it holds and returns the decision as a value, without
// creating anything itself. Names must match exactly, case included, and the first of several
// equal names wins.
CalendarChoice Named(const std::vector<CalendarInfo>& calendars, const std::string& name) {
    for (size_t i = 0; i < calendars.size(); ++i) {
        if (calendars[i].name == name) return {CalendarChoice::Use, i, {}, {}};
    }
    return {CalendarChoice::Create, 0, name, {}};
}
}  // namespace

CalendarChoice ChooseCalendar(const std::vector<CalendarInfo>& calendars, const std::string& wanted) {
    if (!wanted.empty()) return Named(calendars, wanted);
    std::vector<size_t> todos;
    for (size_t i = 0; i < calendars.size(); ++i) {
        if (calendars[i].holdsTodos) todos.push_back(i);
    }
    if (todos.size() == 1) return {CalendarChoice::Use, todos.front(), {}, {}};
    const CalendarChoice named = Named(calendars, kDefaultCalendarName);
    // With no to-do calendar the default name decides, found or to be created; with two or more,
    // only an existing calendar of that name settles it.
    if (todos.empty() || named.kind == CalendarChoice::Use) return named;
    std::string names;
    for (size_t i : todos) names += (names.empty() ? "\"" : ", \"") + calendars[i].name + "\"";
    return {CalendarChoice::Ambiguous,
            0,
            {},
            "several calendars hold to-dos (" + names + "): choose one with --calendar NAME"};
}
