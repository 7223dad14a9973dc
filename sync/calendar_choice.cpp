// SPDX-License-Identifier: MIT
#include "sync/calendar_choice.h"

namespace {
CalendarChoice Named(const std::vector<CalendarInfo>& calendars, const std::string& name) {
    CalendarChoice choice{CalendarChoice::Create, 0, name, {}};
    for (size_t i = 0; i < calendars.size(); ++i) {
        if (calendars[i].name == name) choice.candidates.push_back(i);
    }
    if (choice.candidates.size() == 1) return {CalendarChoice::Use, choice.candidates.front(), {}, {}};
    if (choice.candidates.size() > 1) choice.kind = CalendarChoice::SeveralNamed;
    return choice;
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
    if (todos.empty() || named.kind != CalendarChoice::Create) return named;
    return {CalendarChoice::SeveralHoldTodos, 0, {}, todos};
}
