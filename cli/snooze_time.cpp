// SPDX-License-Identifier: MIT
#include "cli/snooze_time.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "data/typed_time.h"
#include "data/snooze_choice.h"

namespace {
// "10m", "1h", "2d": the delays of --at's "+10m", written as people say them.
bool IsDelay(const std::string& word) {
    // At least two characters are needed, so a lone "m" is no delay, and the unit must come last:
    // "10m" passes, "10" and "m10" do not.
    return word.size() >= 2 && std::string("mhd").find(word.back()) != std::string::npos &&
           std::all_of(word.begin(), word.end() - 1, [](unsigned char c) { return std::isdigit(c) != 0; });
}
}  // namespace

bool ParseSnoozeTime(const std::vector<std::string>& words, int32_t now, int32_t& seconds, std::string& error) {
    std::string when;
    for (const std::string& word : words) when += (when.empty() ? "" : " ") + word;
    if (const std::optional<SnoozeChoice> choice = SnoozeChoiceFromKey(when)) {
        seconds = SnoozeUntil(*choice, now);
        return true;
    }
    // The added plus turns "10m" into the "+10m" that ParseAtOption reads; "tomorrow 9:00" goes
    // through unchanged.
    return ParseAtOption(IsDelay(when) ? "+" + when : when, now, seconds, error);
}
