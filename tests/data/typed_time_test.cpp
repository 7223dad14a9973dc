// SPDX-License-Identifier: MIT
// The times people type (tavro add --at) and the quick add's lines, against a fixed now in a
// zone with summer time.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "data/quick_add_line.h"
#include "data/typed_time.h"

namespace {

class BerlinTime : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    // 2025-06-18 (a Wednesday) 14:00 in Berlin, 12:00 UTC.
    static constexpr int32_t kNow = 1750248000;
};

TEST_F(BerlinTime, FormsPeopleType) {
    const struct {
        const char* text;
        int32_t utc;
    } cases[] = {
        {"2025-06-20 09:30", 1750404600},
        {"2025-06-20 09:30:15", 1750404615},
        {"2025-06-20T09:30", 1750404600},
        {"2025-06-20T09:30:00Z", 1750411800},
        {"2025-06-20T09:30:00+08:00", 1750383000},
        {"2025-06-20T09:30-0130", 1750417200},
        {"15:30", 1750253400},  // later today
        {"9:00", 1750316400},   // past today: tomorrow
        {"+10m", kNow + 600},
        {"+2h", kNow + 7200},
        {"+1d", kNow + 86400},
        {"tomorrow 09:00", 1750316400},
        {"Tomorrow 9:00", 1750316400},
        {"明天 09:00", 1750316400},
        {"明天9:00", 1750316400},
        {"后天 8:30", 1750401000},
        {"today 18:00", 1750262400},
        {"今天 18:00", 1750262400},
        {"friday 9:00", 1750402800},
        {"fri 9:00", 1750402800},
        {"周五 9:00", 1750402800},
        {"星期五 9:00", 1750402800},
        {"wednesday 15:00", 1750251600},  // still ahead today
        {"wednesday 13:00", 1750849200},  // past: next week
        {"周日 10:00", 1750579200},
        {"星期天 10:00", 1750579200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t seconds = 0;
        std::string error;
        EXPECT_TRUE(ParseAtOption(c.text, kNow, seconds, error)) << error;
        EXPECT_EQ(seconds, c.utc);
    }
}

TEST_F(BerlinTime, OtherWordsAreRefused) {
    for (const char* text : {"", "tomorrow", "+10", "+10x", "next week", "25:00", "9:60", "2025-02-30 10:00",
                             "2025-06-20T09:30+25:00", "someday 9:00", "9:00 tomorrow"}) {
        SCOPED_TRACE(text);
        int32_t seconds = 0;
        std::string error;
        EXPECT_FALSE(ParseAtOption(text, kNow, seconds, error));
        EXPECT_EQ(error.rfind("bad date", 0), 0u) << error;
    }
}

TEST_F(BerlinTime, TimesThatCannotBeKeptAreToldFromOtherWords) {
    for (const char* text : {"2025-02-30 10:00", "2040-01-01 10:00", "+999999d", "2025-06-20 09:30:99"}) {
        SCOPED_TRACE(text);
        const TypedTime read = ReadTypedTime(text, kNow);
        EXPECT_FALSE(read.ok);
        EXPECT_TRUE(read.timeForm);
        EXPECT_EQ(read.error.rfind("bad date", 0), 0u) << read.error;
    }
    for (const char* text : {"tomorrow", "25:00", "开会"}) EXPECT_FALSE(ReadTypedTime(text, kNow).timeForm) << text;
}

TEST_F(BerlinTime, QuickAddLinesSplitIntoTimeRepeatAndText) {
    constexpr int32_t kTomorrowNine = 1750316400;
    constexpr int32_t kFridayHalfPastFive = 1750433400;
    const struct {
        const char* line;
        std::optional<int32_t> at;
        const char* rule;
        const char* text;
    } cases[] = {
        {"明天 9:00 给妈妈打电话", kTomorrowNine, nullptr, "给妈妈打电话"},
        {"明天9:00给妈妈打电话", kTomorrowNine, nullptr, "给妈妈打电话"},
        {"给妈妈打电话 明天 9:00", kTomorrowNine, nullptr, "给妈妈打电话"},
        {"+10m 喝水", kNow + 600, nullptr, "喝水"},
        {"  +2h\t 喝水 \u3000", kNow + 7200, nullptr, "喝水"},
        {"周五 17:30 交周报 每周", kFridayHalfPastFive, "FREQ=WEEKLY", "交周报"},
        {"每周 周五 17:30 交周报", kFridayHalfPastFive, "FREQ=WEEKLY", "交周报"},
        {"交周报 每周 周五 17:30", kFridayHalfPastFive, "FREQ=WEEKLY", "交周报"},
        {"Weekly standup fri 17:30", kFridayHalfPastFive, "FREQ=WEEKLY", "standup"},
        {"call mom tomorrow 9:00", kTomorrowNine, nullptr, "call mom"},
        {"12:30 3个苹果", 1750242600 + 86400, nullptr, "3个苹果"},
        {"工作日 9:00 站会", kTomorrowNine, "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", "站会"},
        // No time: every word stays in the text.
        {"买3个苹果", std::nullopt, nullptr, "买3个苹果"},
        {"10:305室开会", std::nullopt, nullptr, "10:305室开会"},
        {"每周的总结", std::nullopt, nullptr, "每周的总结"},
        {"明天 9:00", kTomorrowNine, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QuickAddLine read = ReadQuickAddLine(c.line, kNow);
        EXPECT_EQ(read.at, c.at);
        EXPECT_EQ(read.rule, c.rule ? std::optional<std::string>(c.rule) : std::nullopt);
        EXPECT_EQ(read.text, c.text);
        EXPECT_TRUE(read.timeError.empty()) << read.timeError;
    }
}

TEST_F(BerlinTime, QuickAddTellsWhereItTookTheTimeAndRepeat) {
    const std::string line = "周五 17:30 交周报 每周";
    const QuickAddLine read = ReadQuickAddLine(line, kNow);
    ASSERT_TRUE(read.timeSpan && read.ruleSpan);
    EXPECT_EQ(line.substr(read.timeSpan->begin, read.timeSpan->end - read.timeSpan->begin), "周五 17:30");
    EXPECT_EQ(line.substr(read.ruleSpan->begin, read.ruleSpan->end - read.ruleSpan->begin), "每周");
}

TEST_F(BerlinTime, QuickAddKeepsATimeItCannotStoreAndSaysWhy) {
    const QuickAddLine read = ReadQuickAddLine("2025-02-30 10:00 开会", kNow);
    EXPECT_FALSE(read.at);
    EXPECT_EQ(read.text, "2025-02-30 10:00 开会");
    EXPECT_EQ(read.timeSpan, (LineSpan{0, 16}));
    EXPECT_NE(read.timeError.find("no such day"), std::string::npos) << read.timeError;
}

}  // namespace
