// SPDX-License-Identifier: MIT
// The calendar module (calendar/calendar_module.h), loaded once, the first time it is
// asked for, from beside the program or from the installed module folder.
#pragma once

#include <cstdint>
#include <string>

#include "data/reminder_finish.h"

struct CalendarModuleCalls;

// The module's calls; null, with `error` naming the cause, when it cannot be loaded.
// Safe from any thread. Once loaded, the module stays for the life of the process.
const CalendarModuleCalls* CalendarModule(std::string& error);

// The next occurrence of a repeating reminder's series through the module (the
// store's NextOccurrenceFn); Unknown, said once on stderr, when it cannot be loaded.
OccurrenceAnswer NextOccurrenceThroughModule(const std::string& series, int32_t after, int32_t& next);
