// SPDX-License-Identifier: MIT
// The calendar module (calendar/calendar_module.h), loaded once, the first time it is
// asked for, from beside the program or from the installed module folder.
#pragma once

#include <string>

struct CalendarModuleCalls;

// The module's calls; null, with `error` naming the cause, when it cannot be loaded.
// Safe from any thread. Once loaded, the module stays for the life of the process.
const CalendarModuleCalls* CalendarModule(std::string& error);
