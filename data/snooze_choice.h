// SPDX-License-Identifier: MIT
// The "later" choices of a due reminder: a fixed table of delays and one fixed time of
// day, offered by the notification and chosen in the settings window. No Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

enum class SnoozeChoice { FiveMinutes, TenMinutes, ThirtyMinutes, OneHour, TomorrowNine };

struct SnoozeChoiceInfo {
    SnoozeChoice choice;
    const char* key;   // the notification's action and the settings file's word
    const char* text;  // UTF-8 source text, translated in context kSnoozeTextContext
};
inline constexpr char kSnoozeTextContext[] = "Snooze";

// Every choice, shortest delay first.
std::span<const SnoozeChoiceInfo> SnoozeChoices();
const SnoozeChoiceInfo& InfoOf(SnoozeChoice choice);
std::optional<SnoozeChoice> SnoozeChoiceFromKey(std::string_view key);

// What a new user is offered: 10 分钟后, 1 小时后, 明天 9:00 (In 10 minutes, In 1 hour,
// Tomorrow 9:00).
std::vector<SnoozeChoice> DefaultSnoozeChoices();

// The due time `choice` gives at `now`: now plus the delay, or 9:00 local time on the
// next day. Never past the last second the 32-bit time fields hold, so a late snooze
// cannot wrap round to a time long past.
int32_t SnoozeUntil(SnoozeChoice choice, int32_t now);
