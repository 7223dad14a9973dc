// SPDX-License-Identifier: MIT
// The tools' connection and the helper's store share one file and one table.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "data/notice_db.h"
#include "data/notice_store.h"
#include "tests/support/temp_dir.h"

namespace {

// Joins the SQL of the objects whose tbl_name is INFO, so an index on the table counts in the
// comparison as well as the table. It opens its own connection, so it reads what is in the file
// rather than what a store object holds.
std::string SchemaOf(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT group_concat(sql, ';') FROM sqlite_master WHERE tbl_name = 'INFO';", -1, &stmt,
                       nullptr);
    std::string sql;
    if (sqlite3_step(stmt) == SQLITE_ROW) sql = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return sql;
}

TEST(NoticeDbTest, AStoreMadeByAToolIsTheHelpersStore) {
    TempDir dir;
    testing::internal::CaptureStdout();
    { NoticeStore helperMade(dir.file("helper.db")); }
    testing::internal::GetCapturedStdout();

    std::string error;
    auto db = NoticeDb::Open(dir.file("tool.db"), error);
    ASSERT_TRUE(db) << error;
    EXPECT_EQ(SchemaOf(dir.file("tool.db")), SchemaOf(dir.file("helper.db")));

    sNotice n;
    n.noticeTime = 1800000000;
    n.noticeInterval = 300;
    n.noticeContent = "它's 100% \"quoted\";";
    const int64_t id = db->Insert(n, WritePath::CliAdd);
    ASSERT_EQ(id, 1);

    testing::internal::CaptureStdout();
    std::vector<sNotice> seen;
    {
        NoticeStore helper(dir.file("tool.db"));
        seen = helper.Query(-1, 0);
    }
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].ID, id);
    EXPECT_EQ(seen[0].noticeContent, n.noticeContent);
}

TEST(NoticeDbTest, ToolsAndTheHelperMakingOneNewStoreAllSucceed) {
    TempDir dir;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (int round = 0; round < 20; ++round) {
        const std::string path = dir.file("race" + std::to_string(round) + ".db");
        std::atomic<int> opened{0};
        std::vector<std::thread> threads;
        // Three tool threads and one helper thread race to create the same new file. The lambdas
        // hold path and opened by reference, so the joins must stay inside the round.
        for (int i = 0; i < 3; ++i) {
            threads.emplace_back([&] {
                std::string error;
                if (NoticeDb::Open(path, error)) ++opened;
            });
        }
        // Not counted in opened, since a constructor gives no result; trouble here is looked for
        // on standard error after the rounds.
        threads.emplace_back([&] { NoticeStore helper(path); });
        for (std::thread& t : threads) t.join();
        EXPECT_EQ(opened, 3) << "round " << round;
    }
    testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    // At most the helper's own words on a store that exists.
    EXPECT_EQ(errors.find("SQL error"), std::string::npos) << errors;
}

TEST(NoticeDbTest, ChangesSayWhetherTheRowExisted) {
    TempDir dir;
    std::string error;
    auto db = NoticeDb::Open(dir.file("notice.db"), error);
    ASSERT_TRUE(db) << error;
    sNotice n;
    n.noticeContent = "x";
    n.ID = db->Insert(n, WritePath::CliAdd);

    std::optional<sNotice> row;
    ASSERT_TRUE(db->Find(n.ID, row));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->noticeContent, "x");
    ASSERT_TRUE(db->Find(n.ID + 1, row));
    EXPECT_FALSE(row);

    bool changed = false;
    n.isOver = 1;
    EXPECT_TRUE(db->Update(n, changed, WritePath::CliEdit));
    EXPECT_TRUE(changed);
    std::vector<sNotice> rows;
    ASSERT_TRUE(db->List(false, rows));
    EXPECT_TRUE(rows.empty());
    ASSERT_TRUE(db->List(true, rows));
    EXPECT_EQ(rows.size(), 1u);

    EXPECT_TRUE(db->Delete(n.ID, changed, WritePath::CliDelete));
    EXPECT_TRUE(changed);
    EXPECT_TRUE(db->Delete(n.ID, changed, WritePath::CliDelete));
    EXPECT_FALSE(changed);
    n.ID = 42;
    EXPECT_TRUE(db->Update(n, changed, WritePath::CliEdit));
    EXPECT_FALSE(changed);
}

}  // namespace
