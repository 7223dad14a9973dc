// SPDX-License-Identifier: MIT
// The repeats the repeat window offers (每天, 工作日, 每周 on chosen weekdays, 每月, 每年) and
// the RRULE values they stand for, both ways. A rule the window cannot show (an interval,
// a count, an end, days of the month...) is left to the command line. No Qt.
#pragma once

#include <array>
#include <optional>
#include <string>

enum class RepeatKind { Daily, Weekdays, Weekly, Monthly, Yearly };
inline constexpr int kRepeatKindCount = 5;
// The translation context of the kinds' and weekdays' texts.
inline constexpr char kRepeatTextContext[] = "Repeat";

struct RepeatChoice {
    RepeatKind kind = RepeatKind::Daily;
    std::array<bool, 7> days{};  // with Weekly: Monday first

    bool operator==(const RepeatChoice&) const = default;
};

// UTF-8 source texts: the kind in the window's order, and a weekday's short name
// (0 Monday .. 6 Sunday); null outside the table.
const char* RepeatKindText(int kind);
const char* WeekdayText(int day);

// The RRULE value of `choice`, as libical writes it ("FREQ=WEEKLY;BYDAY=MO,WE"); empty
// for a weekly repeat without a day.
std::string RuleOf(const RepeatChoice& choice);
// The choice a stored rule stands for; nullopt for any rule the window cannot show.
std::optional<RepeatChoice> ChoiceOfRule(const std::string& rule);
