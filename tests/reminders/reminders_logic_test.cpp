// SPDX-License-Identifier: MIT
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "data/interval_table.h"
#include "data/notice_time.h"
#include "reminders/task_columns.h"
#include "tests/reminders/zone.h"

// Checks three sets of plain functions by value: the interval table in both directions, the
// conversion between local date fields and 32-bit epoch seconds, and the titles, widths and texts
// of the task list's columns. Tests whose results depend on local time hold a ScopedTimeZone while
// they run, so the expected numbers do not hang on the machine's own zone.
TEST(IntervalTable, IndexesGiveTheirSecondsAndTexts) {
    const struct {
        int index;
        int32_t seconds;
        const char* text;
    } cases[] = {
        {0, 300, "5分钟"},   {1, 600, "10分钟"},  {2, 900, "15分钟"}, {3, 1200, "20分钟"},
        {4, 1800, "30分钟"}, {5, 3600, "60分钟"}, {6, -1, "不提醒"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntervalFromIndex(c.index), c.seconds) << c.index;
        EXPECT_STREQ(IntervalText(c.index), c.text) << c.index;
    }
    EXPECT_EQ(IntervalFromIndex(-1), -1) << "no selection";
    EXPECT_EQ(IntervalFromIndex(7), -1);
    EXPECT_EQ(IntervalText(7), nullptr);
}

// The way back from seconds first drops the odd seconds, then needs an exact match: 359 counts as
// 5 minutes and gives 0, while 599 counts as 9 minutes, fits no entry and gives 6, the 不提醒 row. It
// does not look for the nearest interval.
TEST(IntervalTable, PreselectionUsesWholeMinutes) {
    const struct {
        int32_t interval;
        int index;
    } cases[] = {
        {300, 0}, {359, 0}, {600, 1}, {1200, 3}, {3600, 5}, {3659, 5},
        {120, 6}, {599, 6}, {0, 6},   {-1, 6},   {-300, 6}, {7200, 6},
    };
    for (const auto& c : cases) EXPECT_EQ(IndexForInterval(c.interval), c.index) << c.interval;
}

TEST(NoticeTime, ComposesLocalTimeWithTheSystemsDaylightSaving) {
    ScopedTimeZone zone(kBerlinZone);
    EXPECT_EQ(ComposeLocalTime({2021, 1, 1, 12, 0, 0}), 1609498800);  // 11:00 UTC
    EXPECT_EQ(ComposeLocalTime({2021, 7, 1, 12, 0, 0}), 1625133600);  // 10:00 UTC
    // Splitting and composing must undo each other, also before 1970, which the negative value
    // covers.
    for (int32_t t : {0, 1609498800, 1625133600, 2000000000, -1000000}) {
        const LocalDateTime local = SplitLocalTime(t);
        EXPECT_EQ(ComposeLocalTime(local), t) << t;
    }
    EXPECT_EQ(FormatLocalTime(1625133600), "2021-07-01 12:00:00");
}

TEST(NoticeTime, PickableDatesNeverWrapTheTimeFields) {
    // POSIX zone strings count westwards, so "<+14>-14" is fourteen hours ahead of UTC and
    // "<-12>12" twelve behind.
    for (const char* name : {"UTC0", "<+14>-14", "<-12>12", kBerlinZone}) {
        ScopedTimeZone zone(name);
        LocalDateTime first = EarliestPickableDate();
        LocalDateTime last = LatestPickableDate();
        last.hour = 23;
        last.minute = 59;
        last.second = 59;
        EXPECT_GE(LocalToEpoch(first) - 1, std::numeric_limits<int32_t>::min()) << name;
        EXPECT_LE(LocalToEpoch(last) + 3600, std::numeric_limits<int32_t>::max()) << name;
        // 32-bit seconds run from December 1901 to January 2038, so the pickable range has to
        // reach into both of those years.
        EXPECT_GE(last.year, 2038) << name;
        EXPECT_LE(first.year, 1901) << name;
    }
}

TEST(TaskColumns, TitlesWidthsAndCellTexts) {
    ScopedTimeZone zone("UTC0");
    const char* titles[] = {"添加提醒时间", "下次提醒时间", "提醒时间间隔", "提醒内容"};
    const int widths[] = {130, 130, 100, 550};
    for (int column = 0; column < kTaskColumnCount; ++column) {
        EXPECT_STREQ(TaskColumnTitle(column), titles[column]);
        EXPECT_EQ(TaskColumnWidth(column), widths[column]);
    }

    sNotice notice;
    notice.noticeAddTime = 0;
    notice.noticeTime = 1625133600;
    notice.noticeInterval = 300;
    notice.noticeContent = "买牛奶 '50%'; \"x\"";
    EXPECT_EQ(TaskCellText(notice, 0), "1970-01-01 00:00:00");
    EXPECT_EQ(TaskCellText(notice, 1), "2021-07-01 10:00:00");
    EXPECT_EQ(TaskCellText(notice, 2), "300");
    EXPECT_EQ(TaskCellText(notice, 3), notice.noticeContent);
    EXPECT_EQ(IntervalCellText(-1), "不提醒");
    EXPECT_EQ(IntervalCellText(0), "不提醒");
}
