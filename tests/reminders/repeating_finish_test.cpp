// SPDX-License-Identifier: MIT
// "完成任务" (Done) on a due repeating reminder moves it on to its next occurrence; once the
// series has ended, or without calendar code to work it out, the reminder is finished.
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "data/notice_store.h"
#include "reminders/notice_pass.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs RunNoticePass over a real NoticeStore with a fixed clock and an answer that finishes the
// reminder, then reads where that reminder ended up. The fixture stores one due reminder with a
// series, and the tests vary just the callback that names the next occurrence: Found moves the
// time on, Ended and Unknown close the reminder.
constexpr int32_t kNow = 1800000000;

class RepeatingFinishTest : public ::testing::Test {
protected:
    RepeatingFinishTest() : m_store(m_dir.file("notice.db")) {
        sNotice n;
        n.noticeContent = "daily";
        n.noticeTime = kNow - 10;
        n.noticeInterval = 300;
        EXPECT_TRUE(m_store.Insert(n, WritePath::Dialog));
        sqlite3* raw = nullptr;
        sqlite3_open(m_dir.file("notice.db").c_str(), &raw);
        EXPECT_EQ(sqlite3_exec(raw,
                               "CREATE TABLE RECURRENCE(ID INTEGER PRIMARY KEY NOT NULL, RULE TEXT NOT NULL, "
                               "SERIES TEXT NOT NULL); INSERT INTO RECURRENCE VALUES (1, 'FREQ=DAILY', 'the series');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }

    sNotice FinishOnce() {
        RefusedAnswers refused;
        RunNoticePass(
            m_store, [] { return kNow; },
            [](const sNotice&, AlarmOrigin) -> std::optional<NoticeAnswer> {
                NoticeAnswer finish;
                finish.reply = NoticeReply::Finish;
                return finish;
            },
            refused);
        for (int isOver : {0, 1}) {
            for (const sNotice& n : m_store.Query(-1, isOver)) return n;
        }
        return {};
    }

    TempDir m_dir;
    NoticeStore m_store;
};

TEST_F(RepeatingFinishTest, MovesOnToTheNextOccurrence) {
    std::string seen;
    int32_t asked = 0;
    m_store.SetNextOccurrence([&](const std::string& series, int32_t after, int32_t& next) {
        seen = series;
        asked = after;
        // One day after the stored time of kNow - 10, as a daily rule would give.
        next = kNow + 86400 - 10;
        return OccurrenceAnswer::Found;
    });
    const sNotice n = FinishOnce();
    EXPECT_EQ(seen, "the series");
    EXPECT_EQ(asked, kNow);  // after the one shown, and never one already past
    EXPECT_EQ(n.isOver, 0);
    EXPECT_EQ(n.noticeTime, kNow + 86400 - 10);
}

TEST_F(RepeatingFinishTest, EndsAfterTheLastOccurrenceOrWithoutCalendarCode) {
    for (OccurrenceAnswer answer : {OccurrenceAnswer::Ended, OccurrenceAnswer::Unknown}) {
        m_store.SetNextOccurrence([answer](const std::string&, int32_t, int32_t&) { return answer; });
        sNotice n = FinishOnce();
        EXPECT_EQ(n.isOver, 1);
        n.isOver = 0;
        ASSERT_TRUE(m_store.Update(n, WritePath::Dialog));
    }
}

}  // namespace
