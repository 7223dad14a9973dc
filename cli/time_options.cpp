// SPDX-License-Identifier: MIT
#include "cli/time_options.h"

#include <charconv>
#include <cstdio>

#include "data/interval_table.h"
#include "data/notice_time.h"

namespace {

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool Before(const LocalDateTime& a, const LocalDateTime& b) {
    if (a.year != b.year) return a.year < b.year;
    if (a.month != b.month) return a.month < b.month;
    return a.day < b.day;
}

std::string DateText(const LocalDateTime& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

}  // namespace

bool ParseAtOption(const std::string& text, int32_t& seconds, std::string& error) {
    // '9' stands for any digit; the seconds are optional.
    static const std::string kForm = "9999-99-99 99:99:99";
    bool formed = text.size() == kForm.size() || text.size() == kForm.size() - 3;
    for (size_t i = 0; formed && i < text.size(); ++i) {
        formed = kForm[i] == '9' ? text[i] >= '0' && text[i] <= '9' : text[i] == kForm[i];
    }
    if (!formed) {
        error = "bad date '" + text + "': expected \"YYYY-MM-DD HH:MM[:SS]\"";
        return false;
    }
    LocalDateTime t;
    std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second);
    if (!InRange(t.month, 1, 12) || !InRange(t.day, 1, DaysInMonth(t.year, t.month)) || !InRange(t.hour, 0, 23) ||
        !InRange(t.minute, 0, 59) || !InRange(t.second, 0, 59)) {
        error = "bad date '" + text + "': no such day or time";
        return false;
    }
    // The dialog's own limits: any interval added to the time still fits the store.
    const LocalDateTime first = EarliestPickableDate();
    const LocalDateTime last = LatestPickableDate();
    if (Before(t, first) || Before(last, t)) {
        error = "bad date '" + text + "': reminders can be due from " + DateText(first) + " to " + DateText(last);
        return false;
    }
    seconds = ComposeLocalTime(t);
    return true;
}

bool ParseEveryOption(const std::string& text, int32_t& interval, std::string& error) {
    if (text == "none") {
        interval = kNoReminderInterval;
        return true;
    }
    int minutes = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), minutes);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty() && minutes > 0 && minutes <= 60) {
        const int32_t seconds = IntervalFromIndex(IndexForInterval(minutes * 60));
        if (seconds == minutes * 60) {
            interval = seconds;
            return true;
        }
    }
    error = "bad interval '" + text + "': use 5, 10, 15, 20, 30, 60 (minutes) or none";
    return false;
}

bool ParseReminderId(const std::string& text, int64_t& id, std::string& error) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty() && id > 0) return true;
    error = "bad reminder ID '" + text + "': expected a number as 'tavro list' shows";
    return false;
}
