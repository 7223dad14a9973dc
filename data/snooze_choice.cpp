// SPDX-License-Identifier: MIT
#include "data/snooze_choice.h"

#include <algorithm>
#include <array>
#include <limits>

#include "data/notice_time.h"
#include "i18n/translatable.h"

namespace {
// Turns a snooze choice into a due time and maps between choices and their key words. This
// constant table is the single source: the lookups by choice and by key both search it, and the
// span handed out stays valid because the array lives as long as the program. SnoozeUntil adds a
// delay or builds a local date, and both ways end in Saturated.
constexpr std::array<SnoozeChoiceInfo, 5> kChoices = {{
    {SnoozeChoice::FiveMinutes, "5m", QT_TRANSLATE_NOOP("Snooze", "5 分钟后")},
    {SnoozeChoice::TenMinutes, "10m", QT_TRANSLATE_NOOP("Snooze", "10 分钟后")},
    {SnoozeChoice::ThirtyMinutes, "30m", QT_TRANSLATE_NOOP("Snooze", "30 分钟后")},
    {SnoozeChoice::OneHour, "1h", QT_TRANSLATE_NOOP("Snooze", "1 小时后")},
    {SnoozeChoice::TomorrowNine, "tomorrow-9", QT_TRANSLATE_NOOP("Snooze", "明天 9:00")},
}};

int64_t DelaySeconds(SnoozeChoice choice) {
    switch (choice) {
    case SnoozeChoice::FiveMinutes: return 5 * 60;
    case SnoozeChoice::TenMinutes: return 10 * 60;
    case SnoozeChoice::ThirtyMinutes: return 30 * 60;
    case SnoozeChoice::OneHour: return 60 * 60;
    case SnoozeChoice::TomorrowNine: break;
    }
    return 0;
}

// A sum of 2147483000 + 3600 = 2147486600 comes back as 2147483647 instead of wrapping negative.
int32_t Saturated(int64_t seconds) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

std::span<const SnoozeChoiceInfo> SnoozeChoices() { return kChoices; }

// Every enumerator needs a row in kChoices, since the search result is dereferenced without a
// check.
const SnoozeChoiceInfo& InfoOf(SnoozeChoice choice) {
    return *std::find_if(kChoices.begin(), kChoices.end(), [choice](const auto& c) { return c.choice == choice; });
}

std::optional<SnoozeChoice> SnoozeChoiceFromKey(std::string_view key) {
    for (const SnoozeChoiceInfo& c : kChoices) {
        if (key == c.key) return c.choice;
    }
    return std::nullopt;
}

std::vector<SnoozeChoice> DefaultSnoozeChoices() {
    return {SnoozeChoice::TenMinutes, SnoozeChoice::OneHour, SnoozeChoice::TomorrowNine};
}

int32_t SnoozeUntil(SnoozeChoice choice, int32_t now) {
    if (choice != SnoozeChoice::TomorrowNine) return Saturated(int64_t{now} + DelaySeconds(choice));
    // Going through calendar fields, not adding 86400 seconds, keeps the result at 9:00 when the
    // clocks change overnight.
    LocalDateTime tomorrow = SplitLocalTime(now);
    ++tomorrow.day;  // mktime carries it into the next month or year
    tomorrow.hour = 9;
    tomorrow.minute = 0;
    tomorrow.second = 0;
    return Saturated(LocalToEpoch(tomorrow));
}
