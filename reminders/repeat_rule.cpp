// SPDX-License-Identifier: MIT
#include "reminders/repeat_rule.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <vector>

#include "i18n/translatable.h"

namespace {
constexpr const char* kKinds[kRepeatKindCount] = {
    QT_TRANSLATE_NOOP("Repeat", "每天"), QT_TRANSLATE_NOOP("Repeat", "工作日"), QT_TRANSLATE_NOOP("Repeat", "每周"),
    QT_TRANSLATE_NOOP("Repeat", "每月"), QT_TRANSLATE_NOOP("Repeat", "每年"),
};
constexpr const char* kWeekdays[7] = {
    QT_TRANSLATE_NOOP("Repeat", "一"), QT_TRANSLATE_NOOP("Repeat", "二"), QT_TRANSLATE_NOOP("Repeat", "三"),
    QT_TRANSLATE_NOOP("Repeat", "四"), QT_TRANSLATE_NOOP("Repeat", "五"), QT_TRANSLATE_NOOP("Repeat", "六"),
    QT_TRANSLATE_NOOP("Repeat", "日"),
};
constexpr const char* kEnds[kRepeatEndCount] = {
    QT_TRANSLATE_NOOP("Repeat", "永不"),
    QT_TRANSLATE_NOOP("Repeat", "到某天为止"),
    QT_TRANSLATE_NOOP("Repeat", "重复几次后"),
};
// The index is the weekday, Monday 0, as in RepeatChoice::days. DaysRule writes the days in this
// order.
constexpr std::string_view kDayCodes[7] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
constexpr std::array<bool, 7> kWorkdays = {true, true, true, true, true, false, false};

// The parts are views into `text` and last no longer than its characters. "MO,WE" gives "MO" and
// "WE"; an empty text gives one empty part, not none.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// "MO,WE"; empty without a day.
std::string DaysList(const std::array<bool, 7>& days) {
    std::string list;
    for (int day = 0; day < 7; ++day) {
        if (!days[day]) continue;
        if (!list.empty()) list += ',';
        list += kDayCodes[day];
    }
    return list;
}

bool Number(std::string_view text, int low, int high, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// UNTIL as a local date: YYYYMMDD, then a time, floating or in UTC ("Z").
std::optional<LocalDateTime> UntilDate(std::string_view value) {
    LocalDateTime date;
    if (value.size() < 8 || !Number(value.substr(0, 4), 1, 9999, date.year) ||
        !Number(value.substr(4, 2), 1, 12, date.month) || !Number(value.substr(6, 2), 1, 31, date.day)) {
        return std::nullopt;
    }
    // No 31 February.
    LocalDateTime noon = date;
    noon.hour = 12;
    if (SplitLocalTime(ComposeLocalTime(noon)).day != date.day) return std::nullopt;
    if (value.size() == 8) return date;
    int hour = 0, minute = 0, second = 0;
    if (value.size() < 15 || value[8] != 'T' || !Number(value.substr(9, 2), 0, 23, hour) ||
        !Number(value.substr(11, 2), 0, 59, minute) || !Number(value.substr(13, 2), 0, 60, second)) {
        return std::nullopt;
    }
    if (value.size() == 15) return date;
    if (value.size() != 16 || value[15] != 'Z') return std::nullopt;
    // A moment in UTC: its day where the user is.
    std::tm parts{};
    parts.tm_year = date.year - 1900, parts.tm_mon = date.month - 1, parts.tm_mday = date.day;
    parts.tm_hour = hour, parts.tm_min = minute, parts.tm_sec = second;
    const int64_t utc = timegm(&parts);
    if (utc < INT32_MIN || utc > INT32_MAX) return std::nullopt;
    LocalDateTime local = SplitLocalTime(static_cast<int32_t>(utc));
    local.hour = local.minute = local.second = 0;
    return local;
}

// BYDAY of plain weekdays ("MO,WE"); nullopt for "1MO" and the like.
std::optional<std::array<bool, 7>> DaysOf(std::string_view value) {
    std::array<bool, 7> days{};
    for (std::string_view code : Split(value, ',')) {
        const auto* found = std::find(std::begin(kDayCodes), std::end(kDayCodes), code);
        // An empty value ends here too, since Split hands over one empty code.
        if (found == std::end(kDayCodes)) return std::nullopt;
        days[found - std::begin(kDayCodes)] = true;
    }
    return days;
}
}  // namespace

const char* RepeatKindText(int kind) { return kind >= 0 && kind < kRepeatKindCount ? kKinds[kind] : nullptr; }

const char* WeekdayText(int day) { return day >= 0 && day < 7 ? kWeekdays[day] : nullptr; }

const char* RepeatEndText(int end) { return end >= 0 && end < kRepeatEndCount ? kEnds[end] : nullptr; }

std::string RuleOf(const RepeatChoice& choice) {
    std::string freq;
    std::string days;
    switch (choice.kind) {
    case RepeatKind::Daily: freq = "DAILY"; break;
    case RepeatKind::Weekdays: freq = "WEEKLY", days = DaysList(kWorkdays); break;
    case RepeatKind::Weekly:
        freq = "WEEKLY", days = DaysList(choice.days);
        if (days.empty()) return {};
        break;
    case RepeatKind::Monthly: freq = "MONTHLY"; break;
    case RepeatKind::Yearly: freq = "YEARLY"; break;
    }
    std::string rule = "FREQ=" + freq;
    if (choice.end == RepeatEnd::OnDate) {
        char until[32];
        std::snprintf(until, sizeof until, ";UNTIL=%04d%02d%02dT235959", choice.until.year, choice.until.month,
                      choice.until.day);
        rule += until;
    } else if (choice.end == RepeatEnd::AfterCount) {
        rule += ";COUNT=" + std::to_string(std::max(choice.count, 1));
    }
    if (choice.every > 1) rule += ";INTERVAL=" + std::to_string(choice.every);
    if (!days.empty()) rule += ";BYDAY=" + days;
    return rule;
}

std::optional<RepeatChoice> ChoiceOfRule(const std::string& rule) {
    std::string_view freq;
    std::optional<std::array<bool, 7>> days;
    RepeatChoice choice;
    for (std::string_view part : Split(rule, ';')) {
        const size_t equals = part.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view key = part.substr(0, equals);
        const std::string_view value = part.substr(equals + 1);
        if (key == "FREQ") {
            freq = value;
        } else if (key == "BYDAY" && !days) {
            if (!(days = DaysOf(value))) return std::nullopt;
        } else if (key == "INTERVAL") {
            if (!Number(value, 1, kLongestRepeatInterval, choice.every)) return std::nullopt;
        } else if (key == "COUNT" && choice.end == RepeatEnd::Never) {
            if (!Number(value, 1, kMostRepeatCount, choice.count)) return std::nullopt;
            choice.end = RepeatEnd::AfterCount;
        } else if (key == "UNTIL" && choice.end == RepeatEnd::Never) {
            const std::optional<LocalDateTime> until = UntilDate(value);
            if (!until) return std::nullopt;
            choice.until = *until;
            choice.end = RepeatEnd::OnDate;
        } else {
            return std::nullopt;
        }
    }
    if (freq == "WEEKLY") {
        choice.kind = days == kWorkdays ? RepeatKind::Weekdays : RepeatKind::Weekly;
        if (days) choice.days = *days;
        return choice;
    }
    if (days) return std::nullopt;
    if (freq == "DAILY")
        choice.kind = RepeatKind::Daily;
    else if (freq == "MONTHLY")
        choice.kind = RepeatKind::Monthly;
    else if (freq == "YEARLY")
        choice.kind = RepeatKind::Yearly;
    else
        return std::nullopt;
    return choice;
}
