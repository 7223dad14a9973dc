#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/notice_store.h"
#include "reminders/notice_pass.h"
#include "tests/support/temp_dir.h"

namespace {

// A store on a fresh file, a clock that counts its readings, and a prompt that records
// what it was shown and answers from a script.
class NoticePassTest : public ::testing::Test {
protected:
    NoticePassTest() : m_store(m_dir.file("notice.db")) {}

    int64_t Add(const std::string& text, int32_t due, int32_t interval) {
        sNotice notice;
        notice.noticeContent = text;
        notice.noticeTime = due;
        notice.noticeInterval = interval;
        EXPECT_TRUE(m_store.Insert(notice));
        for (const sNotice& stored : m_store.Query(-1, 0)) {
            if (stored.noticeContent == text) return stored.ID;
        }
        return -1;
    }

    int Pass(int32_t now) {
        return RunNoticePass(
            m_store, [this, now] { ++m_clockReadings; return now; },
            [this](const sNotice& notice) -> std::optional<NoticeAnswer> {
                m_shown.push_back(notice.noticeContent);
                if (m_answers.empty()) return std::nullopt;
                NoticeAnswer answer = m_answers.front();
                m_answers.pop_front();
                return answer;
            });
    }

    std::optional<sNotice> Find(int64_t id) {
        for (int isOver : {0, 1}) {
            for (const sNotice& notice : m_store.Query(-1, isOver)) {
                if (notice.ID == id) return notice;
            }
        }
        return std::nullopt;
    }

    static NoticeAnswer Finish() { NoticeAnswer a; a.nState = 0; return a; }
    static NoticeAnswer Continue(std::string text, int32_t interval, int32_t due) {
        NoticeAnswer a;
        a.nState = 2;
        a.sContent = std::move(text);
        a.nInterval = interval;
        a.nNoticeTime = due;
        return a;
    }
    static NoticeAnswer NoAnswer() { return NoticeAnswer{}; }

    TempDir m_dir;
    NoticeStore m_store;
    int m_clockReadings = 0;
    std::vector<std::string> m_shown;
    std::deque<NoticeAnswer> m_answers;
};

}  // namespace

TEST_F(NoticePassTest, RaisesDueRemindersInOrderAgainstOneReadingOfTheClock) {
    const int64_t a = Add("a", 900, 300);
    const int64_t none = Add("none", 100, -1);
    const int64_t zero = Add("zero", 100, 0);
    const int64_t later = Add("later", 1001, 300);
    const int64_t b = Add("b", 1000, 600);
    m_answers = {Finish(), Continue("b2", 900, 5000)};

    EXPECT_EQ(Pass(1000), 2);

    EXPECT_EQ(m_clockReadings, 1);
    EXPECT_EQ(m_shown, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Find(a)->isOver, 1);
    const sNotice b2 = *Find(b);
    EXPECT_EQ(b2.isOver, 0);
    EXPECT_EQ(b2.noticeContent, "b2");
    EXPECT_EQ(b2.noticeInterval, 900);
    EXPECT_EQ(b2.noticeTime, 5000);
    // Reminders without an interval stay pending and due, untouched.
    for (int64_t id : {none, zero, later}) {
        EXPECT_EQ(Find(id)->isOver, 0);
    }
    EXPECT_EQ(Find(none)->noticeTime, 100);
}

TEST_F(NoticePassTest, ReminderDueWhileTheProgramWasOffIsRaisedOnce) {
    const int64_t missed = Add("missed", 1000, 300);
    m_answers = {Continue("missed", 300, 100300)};
    EXPECT_EQ(Pass(100000), 1);
    EXPECT_EQ(Pass(100001), 0);
    EXPECT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(Find(missed)->noticeTime, 100300);
}

TEST_F(NoticePassTest, NoAnswerWritesNothingAndTheReminderComesBack) {
    const int64_t id = Add("x", 10, 300);
    m_answers = {NoAnswer(), Finish()};
    EXPECT_EQ(Pass(20), 1);
    EXPECT_EQ(Find(id)->isOver, 0);
    EXPECT_EQ(Find(id)->noticeTime, 10);
    EXPECT_EQ(Pass(21), 1);
    EXPECT_EQ(Find(id)->isOver, 1);
}

TEST_F(NoticePassTest, StoppingEndsThePassAndLeavesTheRestDue) {
    const int64_t first = Add("first", 10, 300);
    const int64_t second = Add("second", 10, 300);
    // The script is empty: the prompt reports a stop at the first reminder.
    EXPECT_EQ(Pass(20), 0);
    EXPECT_EQ(m_shown, (std::vector<std::string>{"first"}));
    EXPECT_EQ(Find(first)->isOver, 0);
    EXPECT_EQ(Find(second)->isOver, 0);
}
