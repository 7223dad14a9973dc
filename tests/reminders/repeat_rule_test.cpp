// SPDX-License-Identifier: MIT
// The repeat window's repeats and their RRULE values, both ways, and the rules it leaves
// to the command line.
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "reminders/repeat_rule.h"

namespace {
RepeatChoice Kind(RepeatKind kind) {
    RepeatChoice choice;
    choice.kind = kind;
    return choice;
}

RepeatChoice Weekly(std::initializer_list<int> days) {
    RepeatChoice choice = Kind(RepeatKind::Weekly);
    for (int day : days) choice.days[day] = true;
    return choice;
}

RepeatChoice Every(RepeatChoice choice, int every) {
    choice.every = every;
    return choice;
}

RepeatChoice Until(RepeatChoice choice, int year, int month, int day) {
    choice.end = RepeatEnd::OnDate;
    choice.until.year = year, choice.until.month = month, choice.until.day = day;
    return choice;
}

RepeatChoice Times(RepeatChoice choice, int count) {
    choice.end = RepeatEnd::AfterCount;
    choice.count = count;
    return choice;
}
}  // namespace

TEST(RepeatRule, EachChoiceHasItsRuleAndComesBackFromIt) {
    const struct {
        RepeatChoice choice;
        const char* rule;
    } cases[] = {
        {Kind(RepeatKind::Daily), "FREQ=DAILY"},
        {Kind(RepeatKind::Weekdays), "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"},
        {Weekly({0, 2}), "FREQ=WEEKLY;BYDAY=MO,WE"},
        {Weekly({6}), "FREQ=WEEKLY;BYDAY=SU"},
        {Kind(RepeatKind::Monthly), "FREQ=MONTHLY"},
        {Kind(RepeatKind::Yearly), "FREQ=YEARLY"},
        // An interval and an end, in libical's order of the parts.
        {Every(Weekly({0, 2}), 2), "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE"},
        {Until(Every(Weekly({0}), 2), 2026, 12, 31), "FREQ=WEEKLY;UNTIL=20261231T235959;INTERVAL=2;BYDAY=MO"},
        {Times(Kind(RepeatKind::Daily), 10), "FREQ=DAILY;COUNT=10"},
        {Times(Every(Kind(RepeatKind::Monthly), 3), 4), "FREQ=MONTHLY;COUNT=4;INTERVAL=3"},
        {Until(Kind(RepeatKind::Yearly), 2030, 1, 1), "FREQ=YEARLY;UNTIL=20300101T235959"},
        {Every(Kind(RepeatKind::Weekdays), 2), "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TU,WE,TH,FR"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RuleOf(c.choice), c.rule);
        const std::optional<RepeatChoice> back = ChoiceOfRule(c.rule);
        ASSERT_TRUE(back) << c.rule;
        // Days are kept for a weekly repeat only; the other kinds take theirs from the kind.
        RepeatChoice expected = c.choice;
        if (expected.kind != RepeatKind::Weekly) expected.days = back->days;
        EXPECT_EQ(*back, expected) << c.rule;
    }
    // Every weekday chosen one by one is still 工作日 (Weekdays).
    EXPECT_EQ(ChoiceOfRule(RuleOf(Weekly({0, 1, 2, 3, 4})))->kind, RepeatKind::Weekdays);
    // 每周 (Every week) without a day is no rule; written without BYDAY it falls on its start's day.
    EXPECT_EQ(RuleOf(Weekly({})), "");
    EXPECT_EQ(ChoiceOfRule("FREQ=WEEKLY")->kind, RepeatKind::Weekly);
    EXPECT_EQ(ChoiceOfRule("FREQ=DAILY;INTERVAL=1")->kind, RepeatKind::Daily);
}

// An end from another calendar: UNTIL in UTC is the day it falls on here, a plain date its day.
TEST(RepeatRule, EndsWrittenElsewhereAreShownByTheirDay) {
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    const std::optional<RepeatChoice> utc = ChoiceOfRule("FREQ=DAILY;UNTIL=20301231T200000Z");
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->end, RepeatEnd::OnDate);
    EXPECT_EQ(utc->until.year * 10000 + utc->until.month * 100 + utc->until.day, 20310101);
    const std::optional<RepeatChoice> date = ChoiceOfRule("FREQ=WEEKLY;UNTIL=20301231");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->until.day, 31);
    setenv("TZ", "UTC", 1);
    tzset();
}

TEST(RepeatRule, RulesTheWindowCannotShowAreLeftAlone) {
    for (const char* rule :
         {"FREQ=DAILY;INTERVAL=0", "FREQ=DAILY;INTERVAL=100", "FREQ=DAILY;COUNT=0", "FREQ=DAILY;COUNT=3;UNTIL=20301231",
          "FREQ=WEEKLY;UNTIL=2030", "FREQ=WEEKLY;UNTIL=20301332", "FREQ=DAILY;UNTIL=20300231", "FREQ=MONTHLY;BYDAY=1MO",
          "FREQ=MONTHLY;BYMONTHDAY=15", "FREQ=DAILY;BYDAY=MO", "FREQ=HOURLY", "FREQ=WEEKLY;BYDAY=XX", "", "daily",
          "FREQ"}) {
        EXPECT_FALSE(ChoiceOfRule(rule)) << rule;
    }
}
