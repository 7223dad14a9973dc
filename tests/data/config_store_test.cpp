// SPDX-License-Identifier: MIT
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "data/config_store.h"
#include "data/data_paths.h"
#include "data/named_lock.h"
#include "data/text_codec.h"
#include "platform/platform.h"
#include "tests/support/child_process.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace {

// The file as a user would hand-edit it: plain JSON, percent-encoded.
void WriteDocumentText(const std::string& json) {
    // A byte grows to three characters at most, as in %7b, and one more is left for the
    // terminating zero: 10 bytes of JSON get a buffer of 31.
    std::vector<char> out(json.size() * 3 + 1);
    UrlEncodeAnsi(json.c_str(), out.data(), static_cast<int>(out.size()), 0);
    WriteFile(GetConfigDbPath(), out.data());
}

// True for a folder as well as a file. A failed stat counts as absent, whatever the reason.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Every test starts without a settings file (CTest gives this binary its own data folder).
class ConfigStoreTest : public ::testing::Test {
protected:
    // The .bad file has to go too, or one left by an earlier test would pass for one this test
    // made. Results are ignored because the files are often not there.
    void SetUp() override {
        std::remove(path.c_str());
        std::remove((path + ".bad").c_str());
    }
    const std::string path = GetConfigDbPath();
};

// A failed read must leave the caller's string alone and must not create the file. Only the first
// SetValue does that.
TEST_F(ConfigStoreTest, FreshInstallationGivesTheExactFile) {
    std::string value = "untouched";
    EXPECT_FALSE(ConfigStore::GetValue("notice_data", value));
    EXPECT_EQ(value, "untouched");
    EXPECT_FALSE(Exists(path));

    ASSERT_TRUE(ConfigStore::SetValue("notice_data", "null\n"));
    // Spaces become +, and the underscore is encoded as %5f. The line break inside the value is a
    // JSON escape, so it shows as %5cn, while the breaks of the layout itself are %0a.
    EXPECT_EQ(ReadFile(path), "%7b%0a+++%22notice%5fdata%22+%3a+%22null%5cn%22%0a%7d%0a");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Readable and writable by the owner alone; the mask drops the file type bits from st_mode.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(ConfigStore::GetValue("notice_data", value));
    EXPECT_EQ(value, "null\n");
}

TEST_F(ConfigStoreTest, KeysAreKeptSortedAndReplaced) {
    ASSERT_TRUE(ConfigStore::SetValue("zeta", "1"));
    ASSERT_TRUE(ConfigStore::SetValue("alpha", "2"));
    ASSERT_TRUE(ConfigStore::SetValue("zeta", "3"));
    // Decoding does not lengthen text, so this has room to spare. The unused tail stays zero,
    // which is why the comparison below is on C strings and not on the whole std::string.
    std::string decoded(ReadFile(path).size() * 2 + 1, '\0');
    UrlDecodeToAnsi(ReadFile(path).c_str(), decoded.data(), static_cast<int>(decoded.size()));
    EXPECT_STREQ(decoded.c_str(), "{\n   \"alpha\" : \"2\",\n   \"zeta\" : \"3\"\n}\n");
}

// Tried both with no file and with one present: the refusal must neither create a file nor rewrite
// the existing one.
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
    // \x01 stands last because a hex escape takes in every hex digit that follows it.
    const std::string value = "提醒数据：中文内容 \"quoted\" \\ tab\t end\x01";
    ASSERT_TRUE(ConfigStore::SetValue("notice_data", value));
    const std::string file = ReadFile(path);
    // npos means that no byte lies outside this set, so quotes, backslashes, control bytes and
    // Chinese text all went through the encoder.
    EXPECT_EQ(file.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-.~+%"),
              std::string::npos);
    std::string read;
    ASSERT_TRUE(ConfigStore::GetValue("notice_data", read));
    EXPECT_EQ(read, value);
}

// Nested(2) gives [[]]: valid JSON whose only difficulty is its depth.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST_F(ConfigStoreTest, HandEditedOrDamagedFilesNeverFail_WhatIsNotUnderstoodIsKeptAside) {
    struct Case {
        std::string fileText;  // written raw, not encoded
        const char* key;
        // What GetValue must return for key before anything is set. It is false for an array or
        // object member, though the key is there, and true for null, which reads as an empty
        // string.
        bool found;
        const char* value;
        bool keptAside;  // SetValue must move it to config.db.bad before replacing it
    };
    std::string deep;  // deeper than the reader will walk
    // 2400 brackets at three characters each make 7200 characters of file text.
    for (char c : Nested(1200)) deep += c == '[' ? "%5b" : "%5d";
    const std::vector<Case> cases = {
        {"%7b%22a%22%3anull%7d", "a", true, "", false},
        {"%7B%22a%22%3Atrue%2C%22b%22%3Afalse%7D", "b", true, "false", false},
        {"%7b%22a%22%3a12%7d", "a", true, "12", false},
        {"%7b%22a%22%3a%5b1%5d%7d", "a", false, "", false},  // array member
        {"%7b%22a%22%3a%7b%7d%7d", "a", false, "", false},   // object member
        {"", "a", false, "", false},
        {"%5b1%2c2%5d", "a", false, "", true},                               // top level is an array
        {"42", "a", false, "", true},                                        // top level is a number
        {"%7b%22a%22%3a%22x", "a", false, "", true},                         // cut short
        {"%7b%22a%22%3a%22x%22%7d%", "a", true, "x", true},                  // stray '%' at the end
        {"%7b%22a%22%3a%22x%22%7d%7b%7d", "a", true, "x", true},             // a second document after the first
        {"{\"a\":\"x\"}", "a", true, "x", true},                             // plain JSON, never encoded
        {std::string(1, '\0') + "%7b%22a%22%3a1%7d", "a", false, "", true},  // a zero byte before the text
        {"%7b%22a%22%3a1%7d%00%22", "a", true, "1", true},                   // an encoded zero byte
        {deep, "a", false, "", true},
    };
    for (const auto& c : cases) {
        // Failure messages get the first 40 characters, enough to tell the cases apart without
        // printing the deep one in full.
        const std::string shown = c.fileText.substr(0, 40);
        // A file kept aside by the previous case would otherwise satisfy, or spoil, the check on
        // this one.
        std::remove((path + ".bad").c_str());
        WriteFile(path, c.fileText);
        std::string value = "";
        EXPECT_EQ(ConfigStore::GetValue(c.key, value), c.found) << shown;
        EXPECT_EQ(value, c.value) << shown;
        // Setting a key always works, and keeps what could be read of the others.
        EXPECT_TRUE(ConfigStore::SetValue("z", "set")) << shown;
        ASSERT_TRUE(ConfigStore::GetValue("z", value));
        EXPECT_EQ(value, "set");
        // What was readable before the write must survive it, even when the file was moved aside.
        // For the stray '%' case, a is still x in the new file, and the old bytes are in
        // config.db.bad.
        if (c.found) {
            ASSERT_TRUE(ConfigStore::GetValue(c.key, value)) << shown;
            EXPECT_EQ(value, c.value) << shown;
        }
        EXPECT_EQ(Exists(path + ".bad"), c.keptAside) << shown;
        if (c.keptAside) {
            // The copy must match byte for byte, since it is all that is left of what the reader
            // could not understand.
            EXPECT_EQ(ReadFile(path + ".bad"), c.fileText) << shown;
        }
    }
}

TEST_F(ConfigStoreTest, AFileOverTheSizeLimitIsKeptAsideNotRead) {
    // 17 MiB, or 17825792 bytes. The size has to stay above the store's limit for this test to
    // mean anything.
    const std::string huge(17 * 1024 * 1024, 'a');
    WriteFile(path, huge);
    std::string value;
    EXPECT_FALSE(ConfigStore::GetValue("a", value));
    ASSERT_TRUE(ConfigStore::SetValue("k", "v"));
    EXPECT_EQ(ReadFile(path + ".bad"), huge);
    ASSERT_TRUE(ConfigStore::GetValue("k", value));
}

TEST_F(ConfigStoreTest, AFolderInPlaceOfTheFileIsRefusedNotReplaced) {
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    // With a file inside, the folder cannot be removed by a plain remove, and its content shows
    // afterwards whether anything was touched.
    WriteFile(path + "/inside", "mine");
    std::string value = "untouched";
    EXPECT_FALSE(ConfigStore::GetValue("notice_data", value));
    EXPECT_FALSE(ConfigStore::SetValue("notice_data", "null\n"));
    EXPECT_EQ(value, "untouched");
    EXPECT_EQ(ReadFile(path + "/inside"), "mine");
    // SetUp's std::remove cannot delete a folder that has something in it, so leaving this one
    // would break the tests that follow.
    std::filesystem::remove_all(path);
}

TEST_F(ConfigStoreTest, NonAsciiIsStoredAsUtf8Bytes_OlderEscapedFilesStillRead) {
    ASSERT_TRUE(ConfigStore::SetValue("k", "中\x01😀"));
    // Control characters stay escaped, as JSON requires.
    EXPECT_EQ(ReadFile(path), "%7b%0a+++%22k%22+%3a+%22%e4%b8%ad%5cu0001%f0%9f%98%80%22%0a%7d%0a");
    // The escapes d83d and de00 are a surrogate pair for one character, so they must be joined
    // when read and come back as a single emoji.
    WriteDocumentText("{\n   \"k\" : \"\\u4e2d\\ud83d\\ude00\"\n}\n");
    std::string value;
    ASSERT_TRUE(ConfigStore::GetValue("k", value));
    EXPECT_EQ(value, "中😀");
}

TEST_F(ConfigStoreTest, SetValueKeepsOtherMembersOfAHandEditedObject) {
    // Comments are accepted on reading, and the number 5 is handed back as the text "5", also
    // after the rewrite.
    WriteDocumentText("{ // a comment\n \"keep\" : \"me\", \"n\" : 5 }");
    ASSERT_TRUE(ConfigStore::SetValue("notice_data", "x"));
    std::string value;
    ASSERT_TRUE(ConfigStore::GetValue("keep", value));
    EXPECT_EQ(value, "me");
    ASSERT_TRUE(ConfigStore::GetValue("n", value));
    EXPECT_EQ(value, "5");
}

TEST(CLockNamedMutexName, IsMadeFromThePath) {
    // Separators and colons turn into underscores, and the last thirty characters are kept, which
    // here cuts into AppData. A shorter path such as a:b is kept whole.
    EXPECT_EQ(CLockNamedMutex::LockName("C:\\Users\\u1\\AppData\\Roaming\\tavro\\config.db"),
              "ppData_Roaming_tavro_config.db");
    EXPECT_EQ(CLockNamedMutex::LockName("/home/u/.local/share/tavro/config.db"), "u_.local_share_tavro_config.db");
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
        // Sent only after Lock has returned, so a parent that has read the byte knows the lock is
        // taken.
        if (::write(fds[1], &c, 1) != 1) ::_exit(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        ::_exit(0);
    }
    ::close(fds[1]);
    char c;
    // If the child dies early or fork failed, no write end is left open, read returns 0 and the
    // caller gets -1. That works only because the parent closed its own write end first. On
    // success the caller has to reap the child.
    if (::read(fds[0], &c, 1) != 1) pid = -1;
    ::close(fds[0]);
    return pid;
}

TEST_F(ConfigStoreTest, TwoProcessesTakeTurns) {
    // The 300 ms must outlast the probe below, or the lock would be free again by then.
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
    // The holder has been reaped by now, so a single attempt is enough.
    EXPECT_TRUE(probe.Lock(path, 0));
}

// Leftover temporary files of settings writes in the data folder.
int TemporaryFiles(const std::string& path) {
    const std::filesystem::path file(path);
    // For config.db this is ".config.db.", which matches names like .config.db.Xy12Zw. The leading
    // dot keeps config.db and config.db.bad out of the count.
    const std::string prefix = "." + file.filename().string() + ".";
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path())) {
        const std::string name = e.path().filename().string();
        count += name.compare(0, prefix.size(), prefix) == 0 && name != prefix + "bad";
    }
    return count;
}

TEST_F(ConfigStoreTest, WriterKilledMidWriteLeavesOldOrNewDocument_NextWriteClearsItsLitter) {
    const std::string small = "old";
    // Long enough that a kill has a fair chance of landing in the middle of a write.
    const std::string large(200000, 'n');
    ASSERT_TRUE(ConfigStore::SetValue("k", small));
    for (int round = 0; round < 8; ++round) {
        pid_t child = ::fork();
        if (child == 0) {
            // The loop has no exit, so the child cannot fall through into the rest of the test;
            // SIGKILL ends it with no chance to clean up.
            for (;;) {
                ConfigStore::SetValue("k", large);
                ConfigStore::SetValue("k", small);
            }
        }
        // Waits of 20, 27 and so on up to 69 ms, so that the kills land at different points of the
        // write cycle.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + round * 7));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        std::string value;
        ASSERT_TRUE(ConfigStore::GetValue("k", value)) << "round " << round;
        // Either value is right, as the kill may come before or after the switch to the new
        // document. A mixture or a cut value is not.
        EXPECT_TRUE(value == small || value == large) << "round " << round;
    }
    // Kills during the large writes leave temporary files; a stale one is made sure of here.
    WriteFile(std::filesystem::path(path).parent_path() / ".config.db.Xy12Zw", "partial");
    ASSERT_TRUE(ConfigStore::SetValue("k", small));
    EXPECT_EQ(TemporaryFiles(path), 0);
}

TEST_F(ConfigStoreTest, TwoProcessesWritingDifferentKeysLoseNothing) {
    const int writes = 500;
    auto writer = [&](const char* key) {
        pid_t pid = ::fork();
        if (pid == 0) {
            bool ok = true;
            // SetValue stands before the &&, so a failed write is remembered but does not stop the
            // later ones.
            for (int i = 1; i <= writes; ++i) ok = ConfigStore::SetValue(key, std::to_string(i)) && ok;
            ::_exit(ok ? 0 : 1);
        }
        return pid;
    };
    // Both children are started before either is waited for, so their writes overlap. Each write
    // puts back the whole document; without taking turns, one child could restore an old value of
    // the other's key.
    const pid_t first = writer("first"), second = writer("second");
    for (pid_t pid : {first, second}) {
        // If waitpid fails, -1 stays here and does not count as a normal exit.
        int status = -1;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string value;
    ASSERT_TRUE(ConfigStore::GetValue("first", value));
    EXPECT_EQ(value, std::to_string(writes));
    ASSERT_TRUE(ConfigStore::GetValue("second", value));
    EXPECT_EQ(value, std::to_string(writes));
    // Neither writer may have met a half-written file and taken it for a damaged one.
    EXPECT_FALSE(Exists(path + ".bad"));
}

// A lock file that can never be had must not be waited for: the settings are
// used without it, and the reason is given once.
TEST_F(ConfigStoreTest, AnUnusableLockFileIsGoneWithoutAfterOneMessage) {
    const std::string lockName = CLockNamedMutex::LockName(path);
    struct Case {
        const char* what;
        // Puts the obstacle in the runtime folder, before the child makes its first attempt to
        // lock.
        std::function<void(const std::string& runtime)> spoil;
    };
    std::vector<Case> cases = {
        {"a folder", [&](const std::string& runtime) { ::mkdir((runtime + "/" + lockName).c_str(), 0700); }},
        {"a symlink", [&](const std::string& runtime) { ::symlink("/dev/null", (runtime + "/" + lockName).c_str()); }},
        {"a dangling symlink",
         [&](const std::string& runtime) {
             ::symlink((runtime + "/gone").c_str(), (runtime + "/" + lockName).c_str());
         }},
    };
    // Root may write anywhere, so a folder without write rights stops only other users.
    if (::geteuid() != 0) {
        cases.push_back({"a read-only folder", [](const std::string& runtime) { ::chmod(runtime.c_str(), 0500); }});
    }
    for (const Case& c : cases) {
        TempDir runtime;
        ::chmod(runtime.path().c_str(), 0700);
        c.spoil(runtime.path());
        // A child process keeps the changed XDG_RUNTIME_DIR away from the other tests and lets its
        // stderr be collected.
        const ChildResult child = RunInChild([&] {
            ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
            CLockNamedMutex lock;
            std::string value;
            // Lock reports success although nothing is held, so callers carry on; IsHeld is what
            // tells the two apart.
            const bool without = lock.Lock(path, 0xFFFFFFFFu) && !lock.IsHeld();
            return without && ConfigStore::SetValue("k", "v") && ConfigStore::GetValue("k", value) && value == "v";
        });
        ::chmod(runtime.path().c_str(), 0700);
        EXPECT_TRUE(child.passed) << c.what << ": " << child.stderrText;
        size_t lines = 0;
        for (char ch : child.stderrText) lines += ch == '\n';
        // One line in all, although the child locks directly and then also writes and reads a
        // setting.
        EXPECT_EQ(lines, 1u) << c.what << ": " << child.stderrText;
        EXPECT_NE(child.stderrText.find("going on without the lock"), std::string::npos) << child.stderrText;
    }
}

}  // namespace
