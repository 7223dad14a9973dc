// SPDX-License-Identifier: MIT
// The file transfers of calendar_transfer.h as a module that the helper loads the first
// time its menu asks for them: libical then stays out of a helper that never imports
// or exports. The command line links them directly.
#pragma once

#include <string>

#include "calendar/calendar_transfer.h"

struct CalendarModuleCalls {
    CalendarOutcome (*exportToFile)(const std::string& storePath, const std::string& filePath);
    CalendarOutcome (*importFromFile)(const std::string& storePath, const std::string& filePath);
};

// The module's file name, and the name of its one entry point, which returns the calls.
inline constexpr char kCalendarModuleFile[] = "tavro-calendar.so";
inline constexpr char kCalendarModuleEntry[] = "tavro_calendar_calls";
using CalendarModuleEntry = const CalendarModuleCalls* (*)();
