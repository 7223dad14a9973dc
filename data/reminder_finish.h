// SPDX-License-Identifier: MIT
// What finishing a reminder ("完成任务" (Done), `tavro done`) makes of it: a repeating
// reminder moves on to its next occurrence and stays pending; any other, and a
// repeating one after its last occurrence, is finished.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "data/notice.h"

struct sqlite3;

// The pop-up time of the first occurrence of `series` (RepeatSeries::series) after
// `after`; nullopt when the series has ended. The calendar code does this arithmetic.
enum class OccurrenceAnswer { Found, Ended, Unknown };
using NextOccurrenceFn = std::function<OccurrenceAnswer(const std::string& series, int32_t after, int32_t& next)>;

// `series` is the reminder's series, or null when it does not repeat. When the next
// occurrence cannot be worked out (no calendar code), the reminder is finished.
void FinishReminder(sNotice& notice, const std::string* series, int32_t now, const NextOccurrenceFn& next);

// The series of reminder `id` on a connection of the helper; nullopt when it has none.
std::optional<std::string> ReadReminderSeries(sqlite3* db, int64_t id);
