// SPDX-License-Identifier: MIT
// Its own binary: the paths are found once a process, and this looks at that first time.
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "data/data_paths.h"
#include "platform/platform.h"
#include "tests/support/file_text.h"

namespace {

unsigned Mode(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(DataPaths, TheFolderAndFilesLeftOpenBeforeTheFirstStartAreMadePrivate) {
    const std::string dir = platform::DataHome() + "/tavro";
    std::filesystem::remove_all(dir);
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    ::chmod(dir.c_str(), 0755);
    for (const char* name : {"notice.db", "config.db", "config.db.bad", "other"}) {
        WriteFile(dir + "/" + name, "x");
        ::chmod((dir + "/" + name).c_str(), 0644);
    }
    EXPECT_EQ(GetNoticeDbPath(), dir + "/notice.db");
    EXPECT_EQ(GetConfigDbPath(), dir + "/config.db");
    EXPECT_EQ(Mode(dir), 0700u);
    EXPECT_EQ(Mode(dir + "/notice.db"), 0600u);
    EXPECT_EQ(Mode(dir + "/config.db"), 0600u);
    EXPECT_EQ(Mode(dir + "/config.db.bad"), 0600u);
    EXPECT_EQ(Mode(dir + "/other"), 0644u);  // not ours to judge
}

}  // namespace
