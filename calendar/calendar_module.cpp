// SPDX-License-Identifier: MIT
#include "calendar/calendar_module.h"

#include "calendar/recurrence.h"

extern "C" __attribute__((visibility("default"))) const CalendarModuleCalls* tavro_calendar_calls() {
    static const CalendarModuleCalls calls{&ExportRemindersToFile, &ImportRemindersFromFile, &NextOccurrence,
                                           &SeriesForRuleFromDate};
    return &calls;
}
