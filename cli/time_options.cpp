// SPDX-License-Identifier: MIT
#include "cli/time_options.h"

#include <charconv>

#include "data/interval_table.h"
#include "data/visible_text.h"

bool ParseEveryOption(const std::string& text, int32_t& interval, std::string& error) {
    if (text == "none") {
        interval = kNoReminderInterval;
        return true;
    }
    int minutes = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), minutes);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty() && minutes > 0 && minutes <= 60) {
        // The two lookups test whether the interval is in the table: 10 minutes comes back as 600
        // seconds and is taken, 7 does not come back as 420 and is refused.
        const int32_t seconds = IntervalFromIndex(IndexForInterval(minutes * 60));
        if (seconds == minutes * 60) {
            interval = seconds;
            return true;
        }
    }
    error = "bad interval " + QuotedExcerpt(text) + ": use 5, 10, 15, 20, 30, 60 (minutes) or none";
    return false;
}

// The whole text must be a number above zero, so "12x", "-3" and "+5" are refused. `id` may have
// been written even when the result is false.
bool ParseReminderId(const std::string& text, int64_t& id, std::string& error) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty() && id > 0) return true;
    error = "bad reminder ID " + QuotedExcerpt(text) + ": expected a number as 'tavro list' shows";
    return false;
}
