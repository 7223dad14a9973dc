// SPDX-License-Identifier: MIT
#include "data/typed_time.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string_view>

#include "data/ascii_case.h"
#include "data/notice_time.h"
#include "data/visible_text.h"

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

// Reads a run of digits of `min`..`max` length at `pos`.
bool Digits(std::string_view text, size_t& pos, size_t min, size_t max, int& value) {
    size_t end = pos;
    while (end < text.size() && end - pos < max && text[end] >= '0' && text[end] <= '9') ++end;
    if (end - pos < min) return false;
    std::from_chars(text.data() + pos, text.data() + end, value);
    pos = end;
    return true;
}

bool Take(std::string_view text, size_t& pos, std::string_view what) {
    if (text.substr(pos, what.size()) != what) return false;
    pos += what.size();
    return true;
}

void SkipSpaces(std::string_view text, size_t& pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
}

// "H:MM[:SS]" to its end.
bool TimeOfDay(std::string_view text, size_t& pos, LocalDateTime& t) {
    if (!Digits(text, pos, 1, 2, t.hour) || !Take(text, pos, ":") || !Digits(text, pos, 2, 2, t.minute)) return false;
    t.second = 0;
    if (Take(text, pos, ":") && !Digits(text, pos, 2, 2, t.second)) return false;
    return InRange(t.hour, 0, 23) && InRange(t.minute, 0, 59) && InRange(t.second, 0, 59);
}

// The local date `days` after the date of `now`, at the time of day of `t`.
LocalDateTime OnDay(int32_t now, int days, const LocalDateTime& t) {
    LocalDateTime day = SplitLocalTime(now);
    day.day += days;
    LocalDateTime at = SplitLocalTime(ComposeLocalTime({day.year, day.month, day.day, 12, 0, 0}));
    at.hour = t.hour, at.minute = t.minute, at.second = t.second;
    return at;
}

// How many days ahead a day word or weekday name is: days for words, -1-weekday for names.
std::optional<int> DayWord(std::string_view word) {
    static const struct {
        std::string_view word;
        int days;
    } kWords[] = {{"today", 0}, {"tomorrow", 1}, {"今天", 0}, {"明天", 1}, {"后天", 2}};
    static const std::string_view kWeekdays[][4] = {
        {"sunday", "sun", "周日", "星期日"},   {"monday", "mon", "周一", "星期一"},
        {"tuesday", "tue", "周二", "星期二"},  {"wednesday", "wed", "周三", "星期三"},
        {"thursday", "thu", "周四", "星期四"}, {"friday", "fri", "周五", "星期五"},
        {"saturday", "sat", "周六", "星期六"},
    };
    for (const auto& w : kWords) {
        if (word == w.word) return w.days;
    }
    if (word == "周天" || word == "星期天") return -1;
    for (int day = 0; day < 7; ++day) {
        for (std::string_view name : kWeekdays[day]) {
            if (word == name) return -1 - day;
        }
    }
    return std::nullopt;
}

enum class Parsed { No, Local, Exact };

// "YYYY-MM-DD HH:MM[:SS]" or with a T and an optional offset.
Parsed DateAndTime(std::string_view text, LocalDateTime& t, int64_t& exact) {
    size_t pos = 0;
    if (!Digits(text, pos, 4, 4, t.year) || !Take(text, pos, "-") || !Digits(text, pos, 2, 2, t.month) ||
        !Take(text, pos, "-") || !Digits(text, pos, 2, 2, t.day)) {
        return Parsed::No;
    }
    if (!Take(text, pos, " ") && !Take(text, pos, "t")) return Parsed::No;
    if (!Digits(text, pos, 2, 2, t.hour) || !Take(text, pos, ":") || !Digits(text, pos, 2, 2, t.minute)) {
        return Parsed::No;
    }
    t.second = 0;
    if (Take(text, pos, ":") && !Digits(text, pos, 2, 2, t.second)) return Parsed::No;
    if (pos == text.size()) return Parsed::Local;
    int offset = 0;
    if (!Take(text, pos, "z")) {
        const int sign = text[pos] == '+' ? 1 : text[pos] == '-' ? -1 : 0;
        int hours = 0, minutes = 0;
        ++pos;
        if (sign == 0 || !Digits(text, pos, 2, 2, hours)) return Parsed::No;
        Take(text, pos, ":");
        if (pos < text.size() && !Digits(text, pos, 2, 2, minutes)) return Parsed::No;
        if (hours > 18 || minutes > 59) return Parsed::No;
        offset = sign * (hours * 3600 + minutes * 60);
    }
    if (pos != text.size()) return Parsed::No;
    std::tm parts{};
    parts.tm_year = t.year - 1900, parts.tm_mon = t.month - 1, parts.tm_mday = t.day;
    parts.tm_hour = t.hour, parts.tm_min = t.minute, parts.tm_sec = t.second;
    exact = static_cast<int64_t>(timegm(&parts)) - offset;
    return Parsed::Exact;
}

}  // namespace

TypedTime ReadTypedTime(const std::string& given, int32_t now) {
    TypedTime read;
    const std::string text = AsciiLowercase(given);
    const std::string bad = "bad date " + QuotedExcerpt(given);
    const std::string forms =
        ": expected \"YYYY-MM-DD HH:MM\", ISO 8601, \"HH:MM\", \"+10m\", \"+2h\", \"+1d\", \"tomorrow 09:00\", "
        "\"明天 09:00\" or a weekday and a time";
    // A text of one of the forms whose time cannot be kept.
    auto refuse = [&](const std::string& why) {
        read.timeForm = true;
        read.error = bad + why;
        return read;
    };
    auto notATime = [&] {
        read.error = bad + forms;
        return read;
    };
    LocalDateTime t;
    int64_t exact = 0;
    bool isExact = false;
    size_t pos = 0;
    std::optional<int> days;
    if (!text.empty() && text[0] == '+') {
        int amount = 0;
        pos = 1;
        if (!Digits(text, pos, 1, 6, amount) || pos + 1 != text.size()) return notATime();
        const int64_t unit = text[pos] == 'm' ? 60 : text[pos] == 'h' ? 3600 : text[pos] == 'd' ? 86400 : 0;
        if (unit == 0) return notATime();
        exact = now + amount * unit;
        isExact = true;
    } else if (const Parsed parsed = DateAndTime(text, t, exact); parsed != Parsed::No) {
        isExact = parsed == Parsed::Exact;
        if (!InRange(t.month, 1, 12) || !InRange(t.day, 1, DaysInMonth(t.year, t.month)) || !InRange(t.hour, 0, 23) ||
            !InRange(t.minute, 0, 59) || !InRange(t.second, 0, 59)) {
            return refuse(": no such day or time");
        }
    } else {
        // A day word or a weekday, then a time; or a time alone.
        const size_t split = text.find_first_of("0123456789");
        std::string_view word = std::string_view(text).substr(0, split == std::string::npos ? text.size() : split);
        while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
        if (!word.empty() && !(days = DayWord(word))) return notATime();
        pos = word.size();
        SkipSpaces(text, pos);
        if (!TimeOfDay(text, pos, t) || pos != text.size()) return notATime();
        if (!days) {
            t = OnDay(now, 0, t);
            if (ComposeLocalTime(t) <= now) t = OnDay(now, 1, t);
        } else if (*days >= 0) {
            t = OnDay(now, *days, t);
        } else {
            std::tm parts{};
            const time_t current = now;
            localtime_r(&current, &parts);
            int ahead = ((-1 - *days) - parts.tm_wday + 7) % 7;
            t = OnDay(now, ahead, t);
            if (ComposeLocalTime(t) <= now) t = OnDay(now, ahead + 7, t);
        }
    }
    if (isExact) {
        if (exact < INT32_MIN || exact > INT32_MAX) return refuse(": reminders cannot be due then");
        t = SplitLocalTime(static_cast<int32_t>(exact));
    }
    // The dialog's own limits: any interval added to the time still fits the store.
    const LocalDateTime first = EarliestPickableDate();
    const LocalDateTime last = LatestPickableDate();
    if (Before(t, first) || Before(last, t)) {
        return refuse(": reminders can be due from " + DateText(first) + " to " + DateText(last));
    }
    read.ok = read.timeForm = true;
    read.seconds = isExact ? static_cast<int32_t>(exact) : ComposeLocalTime(t);
    return read;
}

bool ParseAtOption(const std::string& text, int32_t now, int32_t& seconds, std::string& error) {
    const TypedTime read = ReadTypedTime(text, now);
    if (read.ok) seconds = read.seconds;
    error = read.error;
    return read.ok;
}

