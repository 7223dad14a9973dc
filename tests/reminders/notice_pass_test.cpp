// SPDX-License-Identifier: MIT
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "calendar/calendar_transfer.h"
#include "data/notice_db.h"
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
        EXPECT_TRUE(m_store.Insert(notice, WritePath::Dialog));
        for (const sNotice& stored : m_store.Query(-1, 0)) {
            if (stored.noticeContent == text) return stored.ID;
        }
        return -1;
    }

    // One pass on `store`, by default the writable one; the refused answers carry over.
    int Pass(int32_t now, NoticeStore* store = nullptr) {
        return RunNoticePass(
            store ? *store : m_store,
            [this, now] {
                ++m_clockReadings;
                return now;
            },
            [this](const sNotice& notice, AlarmOrigin) -> std::optional<NoticeAnswer> {
                m_shown.push_back(notice.noticeContent);
                if (m_whileShown) std::exchange(m_whileShown, {})();
                if (m_answers.empty()) return std::nullopt;
                NoticeAnswer answer = m_answers.front();
                m_answers.pop_front();
                return answer;
            },
            m_refused, [this] { ++m_refusals; }, [this] { ++m_changedElsewhere; });
    }

    // The same file opened read-only: every write is refused, reads work.
    NoticeStore& ReadOnly() {
        if (!m_readOnly) m_readOnly.emplace("file:" + m_dir.file("notice.db") + "?mode=ro");
        return *m_readOnly;
    }

    // Another program's connection to the same file, as the command line and the calendar
    // import have it.
    NoticeDb& Other() {
        if (!m_other) {
            std::string error;
            m_other = NoticeDb::Open(m_dir.file("notice.db"), error);
            EXPECT_TRUE(m_other) << error;
        }
        return *m_other;
    }

    // The reminder with `id` changed by `change` through Other(); deleted when `change` is empty.
    void ChangeElsewhere(int64_t id, const std::function<void(sNotice&)>& change) {
        bool changed = false;
        if (!change) {
            EXPECT_TRUE(Other().Delete(id, changed, WritePath::CliDelete));
            return;
        }
        sNotice row = *Find(id);
        change(row);
        EXPECT_TRUE(Other().Update(row, changed, WritePath::CliEdit));
    }

    void Reset() {
        for (int isOver : {0, 1}) {
            for (const sNotice& notice : m_store.Query(-1, isOver)) m_store.Delete(notice, WritePath::TaskList);
        }
        m_shown.clear();
        m_answers.clear();
        m_refused = RefusedAnswers();
        m_refusals = 0;
        m_changedElsewhere = 0;
    }

    std::optional<sNotice> Find(int64_t id) {
        for (int isOver : {0, 1}) {
            for (const sNotice& notice : m_store.Query(-1, isOver)) {
                if (notice.ID == id) return notice;
            }
        }
        return std::nullopt;
    }

    static NoticeAnswer Finish() {
        NoticeAnswer a;
        a.reply = NoticeReply::Finish;
        return a;
    }
    static NoticeAnswer Continue(std::string text, int32_t interval, int32_t due) {
        NoticeAnswer a;
        a.reply = NoticeReply::Continue;
        a.sContent = std::move(text);
        a.nInterval = interval;
        a.nNoticeTime = due;
        return a;
    }
    static NoticeAnswer NoAnswer() { return NoticeAnswer{}; }

    TempDir m_dir;
    NoticeStore m_store;
    std::optional<NoticeStore> m_readOnly;
    RefusedAnswers m_refused;
    int m_refusals = 0;
    int m_changedElsewhere = 0;
    int m_clockReadings = 0;
    std::vector<std::string> m_shown;
    std::deque<NoticeAnswer> m_answers;
    std::function<void()> m_whileShown;  // runs once, while the next reminder is shown
    std::unique_ptr<NoticeDb> m_other;
};

// What another program does to a reminder, as a table row.
struct OtherChange {
    const char* name;
    std::function<void(sNotice&)> change;  // empty: deleted
};

const OtherChange kOtherChanges[] = {
    {"finished", [](sNotice& n) { n.isOver = 1; }},
    {"deleted", {}},
    {"text edited", [](sNotice& n) { n.noticeContent = "edited"; }},
    {"time edited", [](sNotice& n) { n.noticeTime = 15; }},
    {"interval edited", [](sNotice& n) { n.noticeInterval = 900; }},
    {"moved to later", [](sNotice& n) { n.noticeTime = 5000; }},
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

// A refused answer is said once and followed from memory: the reminder comes up again only
// at the time the answer gave it, with the answer's text, and the answer is written once
// the store takes writes again.
TEST_F(NoticePassTest, RefusedContinueHoldsTheReminderUntilItsNewTime) {
    const int64_t id = Add("x", 10, 300);
    m_answers = {Continue("x2", 600, 500)};
    EXPECT_EQ(Pass(20, &ReadOnly()), 1);
    EXPECT_EQ(m_refusals, 1);
    EXPECT_EQ(Find(id)->noticeTime, 10);
    EXPECT_EQ(Pass(21, &ReadOnly()), 0);
    EXPECT_EQ(Pass(499, &ReadOnly()), 0);

    m_answers = {Continue("x3", 600, 900)};
    EXPECT_EQ(Pass(500, &ReadOnly()), 1);
    EXPECT_EQ(m_shown, (std::vector<std::string>{"x", "x2"}));
    EXPECT_EQ(m_refusals, 2);

    // Writable again: the kept answer is stored at its next try, without raising anything.
    EXPECT_EQ(Pass(500 + RefusedAnswers::kRetrySeconds, &m_store), 0);
    const sNotice stored = *Find(id);
    EXPECT_EQ(stored.noticeContent, "x3");
    EXPECT_EQ(stored.noticeInterval, 600);
    EXPECT_EQ(stored.noticeTime, 900);
    EXPECT_TRUE(m_refused.Empty());
}

TEST_F(NoticePassTest, RefusedFinishIsNotRaisedAgainAndIsRetriedSparingly) {
    const int64_t id = Add("done?", 10, 300);
    m_answers = {Finish()};
    EXPECT_EQ(Pass(20, &ReadOnly()), 1);
    EXPECT_EQ(m_refusals, 1);
    for (int32_t now : {21, 1000, 100000}) EXPECT_EQ(Pass(now, &ReadOnly()), 0);
    EXPECT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_refusals, 1);

    m_refused = RefusedAnswers();
    m_answers = {Finish()};
    EXPECT_EQ(Pass(20, &ReadOnly()), 1);
    EXPECT_EQ(Pass(21, &m_store), 0);
    EXPECT_EQ(Find(id)->isOver, 0);  // not before the retry time
    EXPECT_EQ(Pass(20 + RefusedAnswers::kRetrySeconds, &m_store), 0);
    EXPECT_EQ(Find(id)->isOver, 1);
}

// A row changed in the store after the refusal (by the task list, say) is newer than the
// kept answer, which is dropped rather than written over it.
TEST_F(NoticePassTest, RowChangedSinceTheRefusalWins) {
    const int64_t id = Add("x", 10, 300);
    m_answers = {Continue("mine", 300, 5000)};
    EXPECT_EQ(Pass(20, &ReadOnly()), 1);

    sNotice edited = *Find(id);
    edited.noticeContent = "edited";
    edited.noticeTime = 30;
    ASSERT_TRUE(m_store.Update(edited, WritePath::Dialog));
    m_answers = {NoAnswer()};
    EXPECT_EQ(Pass(20 + RefusedAnswers::kRetrySeconds, &m_store), 1);
    EXPECT_EQ(m_shown.back(), "edited");
    EXPECT_EQ(Find(id)->noticeContent, "edited");
    EXPECT_TRUE(m_refused.Empty());
}

// While one reminder is shown, another program changes the next one: that one is raised
// only as the store has it by then, and not at all when it is gone, finished or not due.
TEST_F(NoticePassTest, EachReminderIsReadAgainBeforeItIsShown) {
    for (const OtherChange& other : kOtherChanges) {
        SCOPED_TRACE(other.name);
        Reset();
        Add("first", 10, 300);
        const int64_t second = Add("second", 10, 300);
        m_whileShown = [&] { ChangeElsewhere(second, other.change); };
        m_answers = {Finish(), NoAnswer()};
        Pass(20);
        EXPECT_EQ(m_shown, (std::vector<std::string>{"first"}));

        // The next pass, which the change wakes, raises what is due now.
        const std::optional<sNotice> now = Find(second);
        const bool due = now && now->isOver == 0 && now->noticeTime <= 21;
        m_shown.clear();
        m_answers = {NoAnswer()};
        Pass(21);
        EXPECT_EQ(m_shown, due ? std::vector<std::string>{now->noticeContent} : std::vector<std::string>{});
    }
}

// An answer is written only where the reminder is still as it was shown: what another
// program did meanwhile is kept, whichever answer is given.
TEST_F(NoticePassTest, AnswerDoesNotOverwriteAChangeMadeWhileItWasShown) {
    for (const NoticeAnswer& answer : {Finish(), Continue("mine", 600, 5000)}) {
        for (const OtherChange& other : kOtherChanges) {
            SCOPED_TRACE(std::string(other.name) + (answer.reply == NoticeReply::Finish ? ", 完成任务" : ", 继续执行"));
            Reset();
            const int64_t id = Add("shown", 10, 300);
            std::optional<sNotice> theirs;
            m_whileShown = [&] {
                ChangeElsewhere(id, other.change);
                theirs = Find(id);
            };
            m_answers = {answer};
            Pass(20);
            EXPECT_EQ(m_changedElsewhere, 1);
            EXPECT_EQ(m_refusals, 0);
            EXPECT_TRUE(m_refused.Empty());
            const std::optional<sNotice> stored = Find(id);
            ASSERT_EQ(stored.has_value(), theirs.has_value());
            if (stored) {
                EXPECT_EQ(stored->isOver, theirs->isOver);
                EXPECT_EQ(stored->noticeContent, theirs->noticeContent);
                EXPECT_EQ(stored->noticeTime, theirs->noticeTime);
                EXPECT_EQ(stored->noticeInterval, theirs->noticeInterval);
            }
        }
    }
}

// The calendar import writes on a connection of its own without the helper's lock; a
// reminder it updates while that reminder is shown keeps the import's values.
TEST_F(NoticePassTest, CalendarImportWhileAReminderIsShownIsKept) {
    const int64_t id = Add("shown", 10, 300);
    std::string calendar;
    ASSERT_TRUE(ExportCalendarText(Other(), 20, calendar).ok());
    const size_t summary = calendar.find("SUMMARY:shown");
    ASSERT_NE(summary, std::string::npos);
    calendar.replace(summary, 13, "SUMMARY:from the calendar");
    m_whileShown = [&] {
        const CalendarOutcome outcome = ImportCalendarText(Other(), calendar, 20, "edited.ics");
        EXPECT_TRUE(outcome.ok()) << outcome.message;
        EXPECT_EQ(outcome.updated, 1);
    };
    m_answers = {Continue("mine", 600, 5000)};
    Pass(20);
    EXPECT_EQ(m_changedElsewhere, 1);
    EXPECT_EQ(Find(id)->noticeContent, "from the calendar");
    EXPECT_EQ(Find(id)->noticeTime, 10);
}

// While the store refuses an answer its row stays due there; the next pass comes at the
// answer's own due time or its next try, whichever is first, not a second later.
TEST_F(NoticePassTest, NextPassComesFromTheKeptAnswersOwnTimes) {
    const struct {
        const char* name;
        NoticeAnswer answer;
        int32_t next;
    } cases[] = {
        {"完成任务: the next try", Finish(), 20 + RefusedAnswers::kRetrySeconds},
        {"继续执行, due before the next try", Continue("x", 300, 50), 50},
        {"继续执行, due after the next try", Continue("x", 300, 5000), 20 + RefusedAnswers::kRetrySeconds},
        {"继续执行, 不提醒", Continue("x", -1, 30), 20 + RefusedAnswers::kRetrySeconds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Add("refused", 10, 300);
        Add("later", 400, 300);
        EXPECT_EQ(NextPassDue(m_store, m_refused), 10);
        m_answers = {c.answer};
        Pass(20, &ReadOnly());
        EXPECT_EQ(NextPassDue(ReadOnly(), m_refused), c.next);
    }
}
