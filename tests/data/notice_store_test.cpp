// SPDX-License-Identifier: MIT
#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "data/notice_store.h"
#include "tests/support/temp_dir.h"

namespace {

// Fields not named here, such as ID, isOver and noticeAddTime, keep the defaults of sNotice. The
// due time comes first because it is the value the queries select on.
sNotice MakeNotice(int32_t due, std::string text = "text", int32_t interval = 300) {
    sNotice n;
    n.noticeTime = due;
    n.noticeInterval = interval;
    n.noticeContent = std::move(text);
    return n;
}

// Runs raw SQL on a database file beside the store, as a hand-made fixture.
void ExecRaw(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this function only and needs a void return type; the calling
    // test goes on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Gives the CREATE statement as SQLite keeps it, spacing included, or an empty string when the
// file has no INFO.
std::string TableSql(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'INFO';", -1, &stmt, nullptr);
    std::string sql;
    if (sqlite3_step(stmt) == SQLITE_ROW) sql = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return sql;
}

// Keeps the order of the rows, so comparing the result checks order as well as content.
std::vector<std::string> Texts(const std::vector<sNotice>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.noticeContent);
    return out;
}

class NoticeStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    // The initializer calls dir.file, so dir must be declared first. GoogleTest builds a new
    // fixture for each test, so each starts without a database file.
    std::string path = dir.file("notice.db");
};

TEST_F(NoticeStoreTest, FirstOpenCreatesTheTablePrivately_LaterOpensReportItExists) {
    testing::internal::CaptureStdout();
    { NoticeStore store(path); }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Table created successfully\n");
    EXPECT_EQ(TableSql(path),
              "CREATE TABLE INFO(ID INTEGER PRIMARY KEY     AUTOINCREMENT,isOver      INT    NOT "
              "NULL,noticeAddTime      INT    NOT NULL,noticeTime      INT    NOT NULL,noticeInterval "
              "     INT    NOT NULL,noticeContent      TEXT    NOT NULL)");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    testing::internal::CaptureStderr();
    NoticeStore again(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "SQL create error: table INFO already exists\n");
    EXPECT_TRUE(again.Insert(MakeNotice(1), WritePath::Dialog));
    EXPECT_EQ(again.Query(-1, 0).size(), 1u);
}

TEST_F(NoticeStoreTest, OpenFailureEndsTheProcessWithStatusZero) {
    // EXPECT_EXIT runs the statement in a child process, so the exit does not end the test run.
    // The parent folders do not exist, so the file cannot be made; the empty pattern accepts
    // whatever is written to standard error.
    EXPECT_EXIT(NoticeStore(dir.file("missing/folder/notice.db")), ::testing::ExitedWithCode(0), "");
}

TEST_F(NoticeStoreTest, QuerySelectsPendingAndDueRows) {
    NoticeStore store(path);
    store.Insert(MakeNotice(100, "due-before"), WritePath::Dialog);
    store.Insert(MakeNotice(200, "due-exactly"), WritePath::Dialog);
    store.Insert(MakeNotice(201, "later"), WritePath::Dialog);
    sNotice done = MakeNotice(50, "finished");
    done.isOver = 1;
    store.Insert(done, WritePath::Dialog);

    EXPECT_EQ(Texts(store.Query(200, 0)), (std::vector<std::string>{"due-before", "due-exactly"}));
    EXPECT_EQ(Texts(store.Query(-1, 0)), (std::vector<std::string>{"due-before", "due-exactly", "later"}));
    EXPECT_EQ(Texts(store.Query(-1, 1)), (std::vector<std::string>{"finished"}));
}

std::string QueryPlan(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &stmt, nullptr);
    std::string plan;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // Column 3 of EXPLAIN QUERY PLAN holds the readable description of a step; the statement
        // itself is not run.
        plan += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
        plan += '\n';
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return plan;
}

TEST_F(NoticeStoreTest, RowsComeInTheOrderTheyWereAdded_TheDueQueryStillSearchesTheIndex) {
    NoticeStore store(path);
    for (int32_t due : {500, 100, 300, 200, 400}) store.Insert(MakeNotice(due, std::to_string(due)), WritePath::Dialog);
    sNotice done = MakeNotice(50, "finished");
    done.isOver = 1;
    store.Insert(done, WritePath::Dialog);
    EXPECT_EQ(Texts(store.Query(-1, 0)), (std::vector<std::string>{"500", "100", "300", "200", "400"}));
    EXPECT_EQ(Texts(store.Query(300, 0)), (std::vector<std::string>{"100", "300", "200"}));
    // The due query must not fall back to reading every row: large stores stay fast.
    const std::string plan = QueryPlan(path, NoticeStore::QuerySql(300, 0));
    EXPECT_NE(plan.find("USING INDEX INFO_pending_due"), std::string::npos) << plan;
}

TEST_F(NoticeStoreTest, TextIsStoredByteForByte) {
    NoticeStore store(path);
    const std::vector<std::string> texts = {
        "it's", "say \"hi\"", "100% done", "a; DROP TABLE INFO; --", "中文提醒 ✓", "line1\nline2", "%s%n%d",
    };
    for (const auto& t : texts) store.Insert(MakeNotice(1, t), WritePath::Dialog);
    auto rows = store.Query(-1, 0);
    ASSERT_EQ(rows.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(rows[i].noticeContent, texts[i]);
}

TEST_F(NoticeStoreTest, InsertLeavesTheRecordAndIdsAreNeverReused) {
    NoticeStore store(path);
    sNotice a = MakeNotice(1, "a");
    a.noticeAddTime = 12345;
    a.noticeInterval = -1;
    EXPECT_TRUE(store.Insert(a, WritePath::Dialog));
    EXPECT_EQ(a.ID, -1);
    auto rows = store.Query(-1, 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].noticeAddTime, 12345);
    EXPECT_EQ(rows[0].noticeInterval, -1);
    const int64_t first = rows[0].ID;

    store.Delete(rows[0], WritePath::TaskList);
    store.Insert(MakeNotice(1, "b"), WritePath::Dialog);
    rows = store.Query(-1, 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_GT(rows[0].ID, first);
}

TEST_F(NoticeStoreTest, UpdateAndDeleteTouchOnlyTheirRow) {
    NoticeStore store(path);
    store.Insert(MakeNotice(1, "one"), WritePath::Dialog);
    store.Insert(MakeNotice(1, "two"), WritePath::Dialog);
    auto rows = store.Query(-1, 0);
    ASSERT_EQ(rows.size(), 2u);

    sNotice changed = rows[0];
    changed.isOver = 1;
    changed.noticeContent = "one, done";
    EXPECT_TRUE(store.Update(changed, WritePath::Dialog));
    auto pending = store.Query(-1, 0);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].noticeContent, "two");
    EXPECT_EQ(store.Query(-1, 1).at(0).noticeContent, "one, done");

    sNotice ghost = rows[1];
    ghost.ID = 9999;
    EXPECT_TRUE(store.Update(ghost, WritePath::Dialog));
    EXPECT_TRUE(store.Delete(ghost, WritePath::TaskList));
    EXPECT_EQ(store.Query(-1, 0).at(0).noticeContent, "two");

    EXPECT_TRUE(store.Delete(rows[1], WritePath::TaskList));
    EXPECT_TRUE(store.Query(-1, 0).empty());
}

TEST_F(NoticeStoreTest, RestorePutsADeletedRowBackUnderItsOwnIdOnly) {
    NoticeStore store(path);
    store.Insert(MakeNotice(5, "first"), WritePath::Dialog);
    store.Insert(MakeNotice(6, "second"), WritePath::Dialog);
    const std::vector<sNotice> rows = store.Query(-1, 0);
    ASSERT_EQ(rows.size(), 2u);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Restore(rows[0], WritePath::TaskListUndo));  // still there: its ID is taken
    testing::internal::GetCapturedStderr();

    ASSERT_TRUE(store.Delete(rows[0], WritePath::TaskList));
    EXPECT_TRUE(store.Restore(rows[0], WritePath::TaskListUndo));
    const std::vector<sNotice> back = store.Query(-1, 0);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].ID, rows[0].ID);
    EXPECT_EQ(back[0].noticeContent, "first");
    EXPECT_EQ(back[0].noticeTime, 5);
    EXPECT_EQ(back[0].noticeAddTime, rows[0].noticeAddTime);
}

TEST_F(NoticeStoreTest, EveryColumnReadIsWrittenToStandardOutput) {
    NoticeStore store(path);
    sNotice n = MakeNotice(7, "hello", 600);
    n.noticeAddTime = 5;
    store.Insert(n, WritePath::Dialog);
    testing::internal::CaptureStdout();
    store.Query(-1, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ID = 1\nisOver = 0\nnoticeAddTime = 5\nnoticeTime = 7\nnoticeInterval = 600\n"
              "noticeContent = hello\n");
}

TEST(NoticeStoreOnRow, NullsUnknownAndMissingColumns) {
    struct Case {
        std::vector<const char*> names;
        std::vector<const char*> values;
        sNotice expected;
    };
    // The expected records start as a default sNotice, so fields not set here are checked against
    // the defaults. A NULL integer reads as 0, and a NULL text as the word "NULL".
    sNotice nulls;
    nulls.ID = 0;
    nulls.noticeAddTime = 0;
    nulls.noticeContent = "NULL";
    sNotice partial;
    partial.ID = 3000000000LL;  // ids past 2^31 still name their row
    partial.noticeTime = -5;
    const std::vector<Case> cases = {
        {{"ID", "isOver", "noticeAddTime", "noticeTime", "noticeInterval", "noticeContent"},
         {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
         nulls},
        {{"ID", "other", "noticeTime", "noticecontent"}, {"3000000000", "9", "-5", "ignored"}, partial},
    };
    for (const auto& c : cases) {
        std::vector<sNotice> rows;
        testing::internal::CaptureStdout();
        // Taken before the call, so the add time filled in for a missing column cannot be earlier.
        const int32_t before = NowSeconds32();
        // OnRow has the shape of a sqlite3_exec callback: the first argument is the vector it
        // appends to, then come the column count, values and names. The casts are there because
        // that signature takes non-const strings.
        NoticeStore::OnRow(&rows, static_cast<int>(c.names.size()), const_cast<char**>(c.values.data()),
                           const_cast<char**>(c.names.data()));
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(rows.size(), 1u);
        const sNotice& r = rows[0];
        EXPECT_EQ(r.ID, c.expected.ID);
        EXPECT_EQ(r.isOver, c.expected.isOver);
        EXPECT_EQ(r.noticeTime, c.expected.noticeTime);
        EXPECT_EQ(r.noticeInterval, c.expected.noticeInterval);
        EXPECT_EQ(r.noticeContent, c.expected.noticeContent);
        // Six names mark the all-NULL case. A column that is present but NULL gives 0, while one
        // that is absent leaves the current time.
        if (c.names.size() == 6) {
            EXPECT_EQ(r.noticeAddTime, 0);
        } else {
            EXPECT_GE(r.noticeAddTime, before);  // missing column: time of the query
        }
    }
}

// A database whose INFO is not the table we made (a damaged or foreign file).
TEST_F(NoticeStoreTest, EarliestRaisedDueSkipsDoneAndNeverRaisedRowsAndWritesAreTold) {
    testing::internal::CaptureStdout();
    NoticeStore store(path);
    int changes = 0;
    int observed = 0;
    store.SetChangeListener([&changes] { ++changes; });
    store.SetWriteObserver([&observed] { ++observed; });
    EXPECT_EQ(store.EarliestRaisedDue(), std::nullopt);
    ASSERT_TRUE(store.Insert(MakeNotice(500, "later"), WritePath::Dialog));
    ASSERT_TRUE(store.Insert(MakeNotice(100, "never raised", -1), WritePath::Dialog));
    ASSERT_TRUE(store.Insert(MakeNotice(200, "no repeat", 0), WritePath::Dialog));
    ASSERT_TRUE(store.Insert(MakeNotice(300, "earliest"), WritePath::Dialog));
    ASSERT_TRUE(store.Insert(MakeNotice(50, "done"), WritePath::Dialog));
    EXPECT_EQ(changes, 5);
    sNotice done = store.Query(60, 0).at(0);
    done.isOver = 1;
    ASSERT_TRUE(store.Update(done, WritePath::Dialog));
    EXPECT_EQ(store.EarliestRaisedDue(), 300);
    // Rows left out (those with an answer kept aside) do not count.
    EXPECT_EQ(store.EarliestRaisedDue({store.Query(300, 0).back().ID}), 500);
    ASSERT_TRUE(store.Delete(store.Query(300, 0).back(), WritePath::TaskList));
    EXPECT_EQ(store.EarliestRaisedDue(), 500);
    EXPECT_EQ(changes, 7);
    EXPECT_EQ(observed, 7);
    store.SetWriteObserver({});
    ASSERT_TRUE(store.Insert(MakeNotice(700, "unobserved"), WritePath::Dialog));
    EXPECT_EQ(observed, 7);
    store.SetChangeListener({});
    testing::internal::GetCapturedStdout();
}

// A write made only where the row is still as read: a change by another connection since
// is kept, and "nothing changed" is never taken for success.
TEST_F(NoticeStoreTest, ConditionalWritesKeepAnotherConnectionsChange) {
    using Written = NoticeStore::Written;
    testing::internal::CaptureStdout();
    NoticeStore store(path);
    NoticeStore other(path);
    int changes = 0;
    store.SetChangeListener([&changes] { ++changes; });
    ASSERT_TRUE(store.Insert(MakeNotice(100, "a"), WritePath::Dialog));
    const sNotice read = store.Query(-1, 0).at(0);
    sNotice mine = read;
    mine.noticeContent = "mine";
    EXPECT_EQ(store.UpdateIfUnchanged(read, mine, WritePath::TaskList), Written::Stored);
    EXPECT_EQ(store.Query(-1, 0).at(0), mine);

    sNotice theirs = mine;
    theirs.noticeTime = 999;
    ASSERT_TRUE(other.Update(theirs, WritePath::Dialog));
    EXPECT_EQ(store.UpdateIfUnchanged(mine, read, WritePath::TaskList), Written::ChangedElsewhere);
    EXPECT_EQ(store.DeleteIfUnchanged(mine, WritePath::TaskList), Written::ChangedElsewhere);
    EXPECT_EQ(store.Query(-1, 0).at(0), theirs);

    EXPECT_EQ(store.DeleteIfUnchanged(theirs, WritePath::TaskList), Written::Stored);
    EXPECT_EQ(store.UpdateIfUnchanged(theirs, mine, WritePath::TaskList), Written::ChangedElsewhere);
    EXPECT_EQ(store.DeleteIfUnchanged(theirs, WritePath::TaskList), Written::ChangedElsewhere);
    EXPECT_TRUE(store.Query(-1, 0).empty());
    EXPECT_EQ(changes, 3);  // the insert and the two stored writes

    ASSERT_TRUE(other.Insert(MakeNotice(100, "b"), WritePath::Dialog));
    const sNotice b = store.Query(-1, 0).at(0);
    std::optional<sNotice> found;
    ASSERT_TRUE(store.Find(b.ID, found));
    EXPECT_EQ(found, b);
    ASSERT_TRUE(store.Find(b.ID + 1, found));
    EXPECT_FALSE(found);
    NoticeStore readOnly("file:" + path + "?mode=ro");
    testing::internal::CaptureStderr();
    EXPECT_EQ(readOnly.UpdateIfUnchanged(b, mine, WritePath::TaskList), Written::Failed);
    EXPECT_EQ(readOnly.DeleteIfUnchanged(b, WritePath::TaskList), Written::Failed);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("SQL error: attempt to write a readonly database\n"),
              std::string::npos);
    EXPECT_EQ(store.Query(-1, 0).at(0), b);
    testing::internal::GetCapturedStdout();
}

// A backup put back by renaming it over the store (mv, rsync, a file-sync tool): the store
// takes up the file now at its path, on a write refused as "database was moved" and when asked.
TEST_F(NoticeStoreTest, FollowsAFileRenamedOverItsPath) {
    testing::internal::CaptureStdout();
    NoticeStore store(path);
    ASSERT_TRUE(store.Insert(MakeNotice(100, "before"), WritePath::Dialog));
    auto putBack = [this](const char* name, const char* text) {
        const std::string backup = dir.file(name);
        {
            NoticeStore other(backup);
            ASSERT_TRUE(other.Insert(MakeNotice(200, text), WritePath::Dialog));
        }
        ASSERT_EQ(std::rename(backup.c_str(), path.c_str()), 0);
    };

    putBack("backup.db", "restored");
    ASSERT_TRUE(store.Insert(MakeNotice(300, "added after"), WritePath::Dialog));
    EXPECT_EQ(Texts(store.Query(-1, 0)), (std::vector<std::string>{"restored", "added after"}));
    EXPECT_FALSE(store.FollowMovedFile());

    putBack("synced.db", "synced");
    EXPECT_TRUE(store.FollowMovedFile());
    EXPECT_EQ(Texts(store.Query(-1, 0)), (std::vector<std::string>{"synced"}));

    // In WAL mode the earlier file's log, which SQLite leaves under the store's name once the
    // file has moved, is not read into the next file.
    ExecRaw(path, "PRAGMA journal_mode=WAL;");
    ASSERT_TRUE(store.Insert(MakeNotice(500, "in the log"), WritePath::Dialog));
    putBack("restored.db", "put back over WAL");
    EXPECT_TRUE(store.FollowMovedFile());
    EXPECT_EQ(Texts(store.Query(-1, 0)), (std::vector<std::string>{"put back over WAL"}));
    ASSERT_TRUE(store.Insert(MakeNotice(600, "after"), WritePath::Dialog));
    EXPECT_EQ(Texts(NoticeStore(path).Query(-1, 0)), (std::vector<std::string>{"put back over WAL", "after"}));

    // Nothing at the path: the store keeps its file rather than start an empty one.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    EXPECT_FALSE(store.FollowMovedFile());
    EXPECT_EQ(Texts(store.Query(-1, 0)), (std::vector<std::string>{"put back over WAL", "after"}));
    testing::internal::GetCapturedStdout();
}

TEST_F(NoticeStoreTest, FailuresAreReportedAndGiveFalseOrNothing) {
    ExecRaw(path,
            "CREATE TABLE base(ID INTEGER PRIMARY KEY, v INT);"
            "INSERT INTO base VALUES (1, 1), (2, 2), (3, 3);"
            // The second row raises an integer overflow mid-query.
            "CREATE VIEW INFO AS SELECT ID, 0 AS isOver, 0 AS noticeAddTime,"
            " CASE WHEN ID = 2 THEN abs(-9223372036854775807 - 1) ELSE 0 END AS noticeTime,"
            " 300 AS noticeInterval, 'x' AS noticeContent FROM base;");
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    NoticeStore store(path);
    bool toldOfAChange = false;
    store.SetChangeListener([&toldOfAChange] { toldOfAChange = true; });
    EXPECT_TRUE(store.Query(-1, 0).empty());
    EXPECT_FALSE(store.Insert(MakeNotice(1), WritePath::Dialog));
    EXPECT_FALSE(store.Update(MakeNotice(1), WritePath::Dialog));
    EXPECT_FALSE(store.Delete(MakeNotice(1), WritePath::TaskList));
    EXPECT_FALSE(toldOfAChange);
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("SQL error: integer overflow\n"), std::string::npos) << err;
    EXPECT_NE(err.find("SQL error: cannot modify INFO because it is a view\n"), std::string::npos) << err;
}

}  // namespace
