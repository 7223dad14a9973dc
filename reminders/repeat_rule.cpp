// SPDX-License-Identifier: MIT
#include "reminders/repeat_rule.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "i18n/translatable.h"

namespace {
// Translates between the window's choice and the text of an RRULE value. RuleOf writes the text,
// and ChoiceOfRule takes it apart at ';' and '=' and gives up at the first part it cannot express.
// Both directions use the same day codes and the same Monday-to-Friday set, so a rule written here
// reads back as the choice it came from. The kind texts follow the order of RepeatKind, whose
// values index them.
constexpr const char* kKinds[kRepeatKindCount] = {
    QT_TRANSLATE_NOOP("Repeat", "每天"), QT_TRANSLATE_NOOP("Repeat", "工作日"), QT_TRANSLATE_NOOP("Repeat", "每周"),
    QT_TRANSLATE_NOOP("Repeat", "每月"), QT_TRANSLATE_NOOP("Repeat", "每年"),
};
constexpr const char* kWeekdays[7] = {
    QT_TRANSLATE_NOOP("Repeat", "一"), QT_TRANSLATE_NOOP("Repeat", "二"), QT_TRANSLATE_NOOP("Repeat", "三"),
    QT_TRANSLATE_NOOP("Repeat", "四"), QT_TRANSLATE_NOOP("Repeat", "五"), QT_TRANSLATE_NOOP("Repeat", "六"),
    QT_TRANSLATE_NOOP("Repeat", "日"),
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

std::string DaysRule(const std::array<bool, 7>& days) {
    std::string rule = "FREQ=WEEKLY;BYDAY=";
    bool first = true;
    for (int day = 0; day < 7; ++day) {
        if (!days[day]) continue;
        if (!first) rule += ',';
        rule += kDayCodes[day];
        first = false;
    }
    // No day set gives an empty rule instead of a BYDAY without a value; the repeat window takes
    // that as its sign to refuse.
    return first ? std::string() : rule;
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

std::string RuleOf(const RepeatChoice& choice) {
    switch (choice.kind) {
    case RepeatKind::Daily: return "FREQ=DAILY";
    case RepeatKind::Weekdays: return DaysRule(kWorkdays);
    case RepeatKind::Weekly: return DaysRule(choice.days);
    case RepeatKind::Monthly: return "FREQ=MONTHLY";
    case RepeatKind::Yearly: return "FREQ=YEARLY";
    }
    return {};
}

// Reads "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR" as Weekdays, and "FREQ=DAILY;COUNT=3" as nullopt
// because of COUNT. An empty rule is one part without '=' and also gives nullopt.
std::optional<RepeatChoice> ChoiceOfRule(const std::string& rule) {
    std::string_view freq;
    std::optional<std::array<bool, 7>> days;
    for (std::string_view part : Split(rule, ';')) {
        const size_t equals = part.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view key = part.substr(0, equals);
        const std::string_view value = part.substr(equals + 1);
        if (key == "FREQ") {
            freq = value;
        } else if (key == "BYDAY" && !days) {
            // A second BYDAY does not get here: `days` is set by then, so it falls to the last
            // branch and the rule is turned down.
            if (!(days = DaysOf(value))) return std::nullopt;
        } else if (!(key == "INTERVAL" && value == "1")) {
            return std::nullopt;
        }
    }
    RepeatChoice choice;
    if (freq == "WEEKLY") {
        // Without BYDAY the optional is empty and equals no set of days, so the kind is Weekly
        // with no day chosen.
        choice.kind = days == kWorkdays ? RepeatKind::Weekdays : RepeatKind::Weekly;
        if (days) choice.days = *days;
        return choice;
    }
    // Only a weekly choice can show days, so dropping BYDAY from another frequency would change
    // what the rule means.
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
