// SPDX-License-Identifier: MIT
#include "desktop/calendar_module_loader.h"

#include <mutex>

#include "calendar/calendar_module.h"
#include "desktop/module_library.h"
#include "platform/warning.h"

namespace {
// Gives the rest of the program the calendar module's calls, loading the module on first use and
// keeping the result, good or bad, for the whole run. The two functions below fetch the table
// through the same loader and turn a missing module or a missing call into an ordinary failure
// answer.
struct Loaded {
    const CalendarModuleCalls* calls = nullptr;
    std::string error;
};
}  // namespace

const CalendarModuleCalls* CalendarModule(std::string& error) {
    // Loaded once; a failure is not retried within one run either.
    static std::once_flag once;
    // Written only inside call_once and read only after it, so no further lock is needed.
    static Loaded loaded;
    std::call_once(once, [] {
        loaded.calls = static_cast<const CalendarModuleCalls*>(
            LoadModuleCalls(kCalendarModuleFile, kCalendarModuleEntry, loaded.error));
    });
    error = loaded.error;
    return loaded.calls;
}

OccurrenceAnswer NextOccurrenceThroughModule(const std::string& series, int32_t after, int32_t& next) {
    std::string error;
    const CalendarModuleCalls* calls = CalendarModule(error);
    if (calls == nullptr || calls->nextOccurrence == nullptr) {
        static std::once_flag told;
        std::call_once(told, [&error] {
            platform::Warn("repeating reminders end when finished: %s", error.c_str());
        });
        return OccurrenceAnswer::Unknown;
    }
    return calls->nextOccurrence(series, after, next);
}

bool SeriesForRuleThroughModule(const std::string& rule, int32_t first, RepeatSeries& series, std::string& error) {
    const CalendarModuleCalls* calls = CalendarModule(error);
    if (calls == nullptr || calls->seriesForRule == nullptr) {
        // A module that loaded but lacks this call may leave no loading error, so a cause is
        // supplied here; an existing one is kept.
        if (error.empty()) error = "the calendar module cannot make repeating reminders";
        return false;
    }
    return calls->seriesForRule(rule, first, series, error);
}
