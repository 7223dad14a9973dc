#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace {

unsigned Mode(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old, m_had = true;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { m_had ? ::setenv(m_name, m_old.c_str(), 1) : ::unsetenv(m_name); }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

TEST(Folders, XdgValuesAndTheirDefaults) {
    TempDir home;
    ScopedEnv h("HOME", home.path().c_str());
    {
        ScopedEnv d("XDG_DATA_HOME", "relative/path");  // ignored, as the rules ask
        ScopedEnv c("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(platform::DataHome(), home.path() + "/.local/share");
        EXPECT_EQ(platform::ConfigHome(), home.path() + "/.config");
        EXPECT_EQ(platform::DataDir(), home.path() + "/.local/share/tavro");
        EXPECT_EQ(Mode(platform::DataDir()), 0700u);
    }
    ScopedEnv d("XDG_DATA_HOME", (home.path() + "/file").c_str());
    std::ofstream(home.file("file")) << "not a folder";
    EXPECT_EQ(platform::DataDir(), "");
}

TEST(Folders, RuntimeFallbackMustBePrivate) {
    ScopedEnv r("XDG_RUNTIME_DIR", nullptr);
    const std::string dir = platform::RuntimeDir();
    ASSERT_EQ(dir, "/tmp/tavro-" + std::to_string(::getuid()));
    EXPECT_EQ(Mode(dir), 0700u);
    ::chmod(dir.c_str(), 0777);  // as if someone else had prepared it for us
    EXPECT_EQ(platform::RuntimeDir(), "");
    ::chmod(dir.c_str(), 0700);
    EXPECT_EQ(platform::RuntimeDir(), dir);
}

TEST(WriteFileAtomically, ReplacesWholeOrNotAtAll) {
    TempDir dir;
    const std::string path = dir.file("settings");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "first"));
    ASSERT_TRUE(platform::WriteFileAtomically(path, "second"));
    EXPECT_EQ(ReadFile(path), "second");
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_FALSE(platform::WriteFileAtomically(dir.file("missing/settings"), "x"));
    // No temporary file is left behind.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.exists();
    EXPECT_EQ(entries, 1);
}

TEST(FileLock, ExclusiveUntilReleased) {
    platform::FileLock a, b;
    ASSERT_TRUE(a.TryLock("platform_test_lock"));
    EXPECT_FALSE(b.TryLock("platform_test_lock"));
    a.Unlock();
    EXPECT_TRUE(b.TryLock("platform_test_lock"));
    platform::FileLock c;
    EXPECT_FALSE(c.TryLock("../escape"));
    EXPECT_FALSE(c.TryLock(""));
}

TEST(SpawnDetached, RunsWithArgumentsInTheFolderThroughNoShell) {
    TempDir dir;
    // The argument would mean something to a shell; here it is one plain word.
    ASSERT_TRUE(platform::SpawnDetached("/bin/sh", {"-c", "pwd > out; echo \"$0\" >> out", "a b;$x"},
                                        dir.path()));
    const std::string expected = dir.path() + "\na b;$x\n";
    for (int i = 0; i < 500 && ReadFile(dir.file("out")) != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ReadFile(dir.file("out")), expected);
    EXPECT_FALSE(platform::SpawnDetached(dir.file("no-such-program"), {}, dir.path()));
}

TEST(TickCount, MovesForward) {
    const uint32_t a = platform::TickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(static_cast<uint32_t>(platform::TickCount() - a), 20u);
}

}  // namespace
