#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "data/config_store.h"
#include "data/data_paths.h"
#include "data/named_lock.h"
#include "data/text_codec.h"
#include "tests/support/file_text.h"

namespace {

// The file as a user would hand-edit it: plain JSON, percent-encoded.
void WriteDocumentText(const std::string& json) {
    std::vector<char> out(json.size() * 3 + 1);
    UrlEncodeAnsi(json.c_str(), out.data(), static_cast<int>(out.size()), 0);
    WriteFile(GetConfigDbPath(), out.data());
}

bool Exists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

// Every test starts without a settings file (CTest gives this binary its own data folder).
class ConfigStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::remove(path.c_str());
        std::remove((path + ".bad").c_str());
    }
    const std::string path = GetConfigDbPath();
};

TEST_F(ConfigStoreTest, FreshInstallationGivesTheExactFile) {
    std::string value = "untouched";
    EXPECT_FALSE(ConfigStore::GetValue("notice_data", value));
    EXPECT_EQ(value, "untouched");
    EXPECT_FALSE(Exists(path));

    ASSERT_TRUE(ConfigStore::SetValue("notice_data", "null\n"));
    EXPECT_EQ(ReadFile(path), "%7b%0a+++%22notice%5fdata%22+%3a+%22null%5cn%22%0a%7d%0a");
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(ConfigStore::GetValue("notice_data", value));
    EXPECT_EQ(value, "null\n");
}

TEST_F(ConfigStoreTest, KeysAreKeptSortedAndReplaced) {
    ASSERT_TRUE(ConfigStore::SetValue("zeta", "1"));
    ASSERT_TRUE(ConfigStore::SetValue("alpha", "2"));
    ASSERT_TRUE(ConfigStore::SetValue("zeta", "3"));
    std::string decoded(ReadFile(path).size() * 2 + 1, '\0');
    UrlDecodeToAnsi(ReadFile(path).c_str(), decoded.data(), static_cast<int>(decoded.size()));
    EXPECT_STREQ(decoded.c_str(), "{\n   \"alpha\" : \"2\",\n   \"zeta\" : \"3\"\n}\n");
}

TEST_F(ConfigStoreTest, EmptyKeyIsRefusedWithoutTouchingTheFile) {
    std::string value;
    EXPECT_FALSE(ConfigStore::SetValue("", "x"));
    EXPECT_FALSE(Exists(path));
    ASSERT_TRUE(ConfigStore::SetValue("k", "v"));
    const std::string before = ReadFile(path);
    EXPECT_FALSE(ConfigStore::SetValue("", "x"));
    EXPECT_FALSE(ConfigStore::GetValue("", value));
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(ConfigStoreTest, NonAsciiAndControlTextRoundTrips) {
    const std::string value = "提醒数据：中文内容 \"quoted\" \\ tab\t end\x01";
    ASSERT_TRUE(ConfigStore::SetValue("notice_data", value));
    const std::string file = ReadFile(path);
    EXPECT_EQ(file.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-.~+%"),
              std::string::npos);
    std::string read;
    ASSERT_TRUE(ConfigStore::GetValue("notice_data", read));
    EXPECT_EQ(read, value);
}

TEST_F(ConfigStoreTest, HandEditedFilesNeverFail) {
    struct Case {
        const char* fileText;  // written raw, not encoded
        const char* key;
        bool found;
        const char* value;
    };
    const std::vector<Case> reads = {
        {"%7b%22a%22%3anull%7d", "a", true, ""},
        {"%7B%22a%22%3Atrue%2C%22b%22%3Afalse%7D", "b", true, "false"},
        {"%7b%22a%22%3a12%7d", "a", true, "12"},
        {"%7b%22a%22%3a%5b1%5d%7d", "a", false, ""},     // array member
        {"%7b%22a%22%3a%7b%7d%7d", "a", false, ""},      // object member
        {"%5b1%2c2%5d", "a", false, ""},                  // top level is an array
        {"42", "a", false, ""},                           // top level is a number
        {"%7b%22a%22%3a%22x", "a", false, ""},            // cut short
        {"%7b%22a%22%3a%22x%22%7d%", "a", true, "x"},    // stray '%' at the end
        {"", "a", false, ""},
    };
    for (const auto& c : reads) {
        WriteFile(path, c.fileText);
        std::string value = "";
        EXPECT_EQ(ConfigStore::GetValue(c.key, value), c.found) << c.fileText;
        EXPECT_EQ(value, c.value) << c.fileText;
        // Setting a key always works, and what could not be read is kept aside.
        EXPECT_TRUE(ConfigStore::SetValue("b", "set")) << c.fileText;
        ASSERT_TRUE(ConfigStore::GetValue("b", value));
        EXPECT_EQ(value, "set");
    }
    WriteFile(path, "%5b1%5d");
    ASSERT_TRUE(ConfigStore::SetValue("k", "v"));
    EXPECT_EQ(ReadFile(path + ".bad"), "%5b1%5d");
}

TEST_F(ConfigStoreTest, SetValueKeepsOtherMembersOfAHandEditedObject) {
    WriteDocumentText("{ // a comment\n \"keep\" : \"me\", \"n\" : 5 }");
    ASSERT_TRUE(ConfigStore::SetValue("notice_data", "x"));
    std::string value;
    ASSERT_TRUE(ConfigStore::GetValue("keep", value));
    EXPECT_EQ(value, "me");
    ASSERT_TRUE(ConfigStore::GetValue("n", value));
    EXPECT_EQ(value, "5");
}

TEST(CLockNamedMutexName, IsMadeFromThePath) {
    EXPECT_EQ(CLockNamedMutex::LockName("C:\\Users\\u1\\AppData\\Roaming\\tavro\\config.db"),
              "ppData_Roaming_tavro_config.db");
    EXPECT_EQ(CLockNamedMutex::LockName("/home/u/.local/share/tavro/config.db"),
              "u_.local_share_tavro_config.db");
    EXPECT_EQ(CLockNamedMutex::LockName("a:b"), "a_b");
    // Thirty characters, not bytes.
    EXPECT_EQ(CLockNamedMutex::LockName("/数据/配置/设置/文件/提醒/目录/名字/很长/很长/很长/config.db"),
              "文件_提醒_目录_名字_很长_很长_很长_config.db");
}

// Forks a child that holds the settings lock for `holdMs`, signalling through a pipe once held.
pid_t HoldLockInChild(int holdMs) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        CLockNamedMutex lock;
        lock.Lock(GetConfigDbPath(), 0xFFFFFFFFu);
        char c = 'x';
        if (::write(fds[1], &c, 1) != 1) ::_exit(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        ::_exit(0);
    }
    ::close(fds[1]);
    char c;
    if (::read(fds[0], &c, 1) != 1) pid = -1;
    ::close(fds[0]);
    return pid;
}

TEST_F(ConfigStoreTest, TwoProcessesTakeTurns) {
    pid_t child = HoldLockInChild(300);
    ASSERT_GT(child, 0);
    CLockNamedMutex probe;
    EXPECT_FALSE(probe.Lock(path, 0));  // one attempt, already held elsewhere
    // The calls wait for the holder, then complete.
    EXPECT_TRUE(ConfigStore::SetValue("k", "v"));
    int status = 0;
    ::waitpid(child, &status, 0);
    std::string value;
    EXPECT_TRUE(ConfigStore::GetValue("k", value));
    EXPECT_EQ(value, "v");
    EXPECT_TRUE(probe.Lock(path, 0));
}

TEST_F(ConfigStoreTest, WriterKilledMidWriteLeavesOldOrNewDocument) {
    const std::string small = "old";
    const std::string large(200000, 'n');
    ASSERT_TRUE(ConfigStore::SetValue("k", small));
    for (int round = 0; round < 8; ++round) {
        pid_t child = ::fork();
        if (child == 0) {
            for (;;) {
                ConfigStore::SetValue("k", large);
                ConfigStore::SetValue("k", small);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + round * 7));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        std::string value;
        ASSERT_TRUE(ConfigStore::GetValue("k", value)) << "round " << round;
        EXPECT_TRUE(value == small || value == large) << "round " << round;
    }
}

}  // namespace
