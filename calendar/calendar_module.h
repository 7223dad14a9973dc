// SPDX-License-Identifier: MIT
// The file transfers of calendar_transfer.h as a module that the helper loads the first
// time its menu asks for them, or a repeating reminder is finished: libical then stays
// out of a helper that never needs it. The command line links them directly.
#pragma once

#include <cstdint>
#include <string>

#include "calendar/calendar_transfer.h"
#include "data/notice_db.h"
#include "data/reminder_finish.h"

// New calls are added at the end only, so a helper and a module of different builds
// still agree on the calls they both know.
struct CalendarModuleCalls {
    CalendarOutcome (*exportToFile)(const std::string& storePath, const std::string& filePath);
    CalendarOutcome (*importFromFile)(const std::string& storePath, const std::string& filePath);
    // NextOccurrence (recurrence.h): the pop-up time of a series' next occurrence.
    OccurrenceAnswer (*nextOccurrence)(const std::string& series, int32_t after, int32_t& next);
    // SeriesForRuleFromDate (recurrence.h): the series of a rule the repeat window made.
    bool (*seriesForRule)(const std::string& rule, int32_t first, RepeatSeries& series, std::string& error);
};

// The module's file name, and the name of its one entry point, which returns the calls.
inline constexpr char kCalendarModuleFile[] = "tavro-calendar.so";
inline constexpr char kCalendarModuleEntry[] = "tavro_calendar_calls";
using CalendarModuleEntry = const CalendarModuleCalls* (*)();
