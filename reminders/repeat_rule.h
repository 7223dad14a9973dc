// SPDX-License-Identifier: MIT
// The repeats the repeat window offers (每天 (Every day), 工作日 (Weekdays), 每周 (Every week) on
// chosen weekdays, 每月 (Every month), 每年 (Every year), each every N days, weeks, months or
// years, for ever, until a date or a number of times) and the RRULE values they stand for,
// both ways. A rule the window cannot show (days of the month, hours...) is left to the
// command line. No Qt.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "data/notice_time.h"

enum class RepeatKind { Daily, Weekdays, Weekly, Monthly, Yearly };
inline constexpr int kRepeatKindCount = 5;
enum class RepeatEnd { Never, OnDate, AfterCount };
inline constexpr int kRepeatEndCount = 3;
// The bounds the window offers for INTERVAL and COUNT.
inline constexpr int kLongestRepeatInterval = 99;
inline constexpr int kMostRepeatCount = 999;
// The translation context of the kinds' and weekdays' texts.
inline constexpr char kRepeatTextContext[] = "Repeat";

struct RepeatChoice {
    RepeatKind kind = RepeatKind::Daily;
    std::array<bool, 7> days{};  // with Weekly: Monday first
    int every = 1;               // INTERVAL: every this many days, weeks (工作日 too), months, years
    RepeatEnd end = RepeatEnd::Never;
    LocalDateTime until;  // with OnDate: the last local day it may come on (its date only)
    int count = 1;        // with AfterCount: how many times it comes, the first included

    bool operator==(const RepeatChoice&) const = default;
};

// UTF-8 source texts: the kind in the window's order, and a weekday's short name
// (0 Monday .. 6 Sunday); null outside the table.
const char* RepeatKindText(int kind);
const char* WeekdayText(int day);
// The end in the window's order (RepeatEnd).
const char* RepeatEndText(int end);

// The RRULE value of `choice`, as libical writes it ("FREQ=WEEKLY;UNTIL=20261231T235959;
// INTERVAL=2;BYDAY=MO,WE"); empty for a weekly repeat without a day. UNTIL is the end of
// the last day in local time without a zone, as the series' start is written.
std::string RuleOf(const RepeatChoice& choice);
// The choice a stored rule stands for; nullopt for any rule the window cannot show.
std::optional<RepeatChoice> ChoiceOfRule(const std::string& rule);
