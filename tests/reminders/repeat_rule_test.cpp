// SPDX-License-Identifier: MIT
// The repeat window's repeats and their RRULE values, both ways, and the rules it leaves
// to the command line.
#include <gtest/gtest.h>

#include "reminders/repeat_rule.h"

namespace {
RepeatChoice Weekly(std::initializer_list<int> days) {
    RepeatChoice choice;
    choice.kind = RepeatKind::Weekly;
    for (int day : days) choice.days[day] = true;
    return choice;
}
}  // namespace

TEST(RepeatRule, EachChoiceHasItsRuleAndComesBackFromIt) {
    const struct {
        RepeatChoice choice;
        const char* rule;
    } cases[] = {
        {{RepeatKind::Daily, {}}, "FREQ=DAILY"},     {{RepeatKind::Weekdays, {}}, "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"},
        {Weekly({0, 2}), "FREQ=WEEKLY;BYDAY=MO,WE"}, {Weekly({6}), "FREQ=WEEKLY;BYDAY=SU"},
        {{RepeatKind::Monthly, {}}, "FREQ=MONTHLY"}, {{RepeatKind::Yearly, {}}, "FREQ=YEARLY"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RuleOf(c.choice), c.rule);
        const std::optional<RepeatChoice> back = ChoiceOfRule(c.rule);
        ASSERT_TRUE(back) << c.rule;
        EXPECT_EQ(back->kind, c.choice.kind) << c.rule;
        if (c.choice.kind == RepeatKind::Weekly) {
            EXPECT_EQ(back->days, c.choice.days) << c.rule;
        }
    }
    // Every weekday chosen one by one is still 工作日.
    EXPECT_EQ(ChoiceOfRule(RuleOf(Weekly({0, 1, 2, 3, 4})))->kind, RepeatKind::Weekdays);
    // 每周 without a day is no rule; written without BYDAY it falls on its start's day.
    EXPECT_EQ(RuleOf(Weekly({})), "");
    EXPECT_EQ(ChoiceOfRule("FREQ=WEEKLY")->kind, RepeatKind::Weekly);
    EXPECT_EQ(ChoiceOfRule("FREQ=DAILY;INTERVAL=1")->kind, RepeatKind::Daily);
}

TEST(RepeatRule, RulesTheWindowCannotShowAreLeftAlone) {
    for (const char* rule : {"FREQ=DAILY;INTERVAL=2", "FREQ=DAILY;COUNT=3", "FREQ=WEEKLY;UNTIL=20301231T000000Z",
                             "FREQ=MONTHLY;BYDAY=1MO", "FREQ=MONTHLY;BYMONTHDAY=15", "FREQ=DAILY;BYDAY=MO",
                             "FREQ=HOURLY", "FREQ=WEEKLY;BYDAY=XX", "", "daily", "FREQ"}) {
        EXPECT_FALSE(ChoiceOfRule(rule)) << rule;
    }
}
