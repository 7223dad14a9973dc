// SPDX-License-Identifier: MIT
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "tests/support/child_process.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace {

// Exercises the platform layer against the real system: the choice and permissions of its folders,
// atomic writes, file locks, detached programs and the tick counter. ScopedEnv points the
// environment at a TempDir for one scope, and Mode then reads the permission bits that result,
// giving 0 for a path it cannot read. Checks that depend on a message given once a process, or
// that change signal handling, run through RunInChild, which returns the verdict and the error
// output. Cases with a foreign owner need chown and are added only when running as root.
unsigned Mode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the tests pass
    // literals. The old value is copied, since setenv may invalidate what getenv returned. A null
    // value unsets the variable.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old, m_had = true;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // Restores an earlier value, or unsets the variable if there was none; m_had keeps "unset"
    // apart from "set but empty". Nested objects unwind in reverse order, so each finds the state
    // it left.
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
        // DataDir also creates the folder it names; the mode could not be read otherwise.
        EXPECT_EQ(Mode(platform::DataDir()), 0700u);
    }
    {
        // Qt's standard paths would take this one as it is, relative to the working folder.
        ScopedEnv c("XDG_CONFIG_HOME", "relative/path");
        EXPECT_EQ(platform::ConfigHome(), home.path() + "/.config");
    }
    // The path is absolute and therefore accepted, but it names a regular file, so no folder can
    // be made below it. DataDir reports that with an empty string.
    ScopedEnv d("XDG_DATA_HOME", (home.path() + "/file").c_str());
    std::ofstream(home.file("file")) << "not a folder";
    EXPECT_EQ(platform::DataDir(), "");
}

bool FileExistsAt(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search resumes one character further on, so overlapping hits count: "aa" occurs twice in
    // "aaa". The tests look for exactly 1, which catches both a missing and a repeated message.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(Folders, OursAreMadePrivateOthersAndLinksAreLeftAlone) {
    TempDir home;
    ScopedEnv d("XDG_DATA_HOME", home.path().c_str());
    const std::string dir = home.file("tavro");
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(platform::DataDir(), dir);
    // The folder existed with mode 0755, so DataDir tightens an existing folder of ours as well as
    // a new one.
    EXPECT_EQ(Mode(dir), 0700u);

    const std::string store = dir + "/notice.db", link = dir + "/link";
    WriteFile(store, "x");
    ::chmod(store.c_str(), 0644);
    ASSERT_EQ(::symlink(store.c_str(), link.c_str()), 0);
    // Changing the mode through a link would change its target, so the link is refused and the
    // store must still have 0644.
    EXPECT_FALSE(platform::KeepPrivate(link));
    EXPECT_EQ(Mode(store), 0644u);
    EXPECT_TRUE(platform::KeepPrivate(store));
    EXPECT_EQ(Mode(store), 0600u);
    // Root could change the mode of another user's file without an error. The refusal must then
    // come from comparing the owner, not from the system call failing.
    if (::geteuid() == 0) {
        ::chmod(store.c_str(), 0644);
        ASSERT_EQ(::chown(store.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(platform::KeepPrivate(store));
        EXPECT_EQ(Mode(store), 0644u);
    }
}

TEST(Folders, WithoutAnyChoiceTheUserRuntimeFolderIsTheSystemsOrAPrivateOneInTmp) {
    ScopedEnv chosen("TAVRO_USER_RUNTIME_DIR", nullptr);
    ScopedEnv r("XDG_RUNTIME_DIR", nullptr);
    const std::string system = "/run/user/" + std::to_string(::getuid());
    struct stat st {};
    // Works out independently what the code should choose: a folder that belongs to this user and
    // gives group and others no bits at all. For user id 1000 the result is /run/user/1000, or
    // else /tmp/tavro-1000.
    const bool systemIsPrivate =
        ::stat(system.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
    const std::string expected = systemIsPrivate ? system : "/tmp/tavro-" + std::to_string(::getuid());
    EXPECT_EQ(platform::UserRuntimeDir(), expected);
    EXPECT_EQ(platform::RuntimeDir(), expected);
}

// The per-user folder that tavro makes for itself (here the one the tests choose, in
// place of /tmp/tavro-<uid>) must be ours and private. Each refusal runs in a child,
// since the reason is given once a process.
TEST(Folders, RuntimeFallbackMustBePrivate_ARefusalSaysWhyOnce) {
    TempDir home;
    const std::string dir = home.file("user-runtime");
    ScopedEnv chosen("TAVRO_USER_RUNTIME_DIR", dir.c_str());
    ScopedEnv r("XDG_RUNTIME_DIR", nullptr);
    ASSERT_EQ(platform::RuntimeDir(), dir);
    EXPECT_EQ(Mode(dir), 0700u);
    struct Case {
        unsigned mode;
        uid_t owner;
        const char* reason;
    };
    // Here even reading by the group is refused (0750), which is stricter than for
    // XDG_RUNTIME_DIR, where 0755 is accepted.
    std::vector<Case> cases = {{0777, ::getuid(), "is open to other users (mode 0777)"},
                               {0750, ::getuid(), "is open to other users (mode 0750)"}};
    if (::geteuid() == 0) cases.push_back({0700, 65534, "belongs to user id 65534, not to this user"});
    for (const Case& c : cases) {
        // A group id of -1 leaves the group as it is.
        ASSERT_EQ(::chown(dir.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
        ::chmod(dir.c_str(), c.mode);
        const ChildResult child = RunInChild([] {
            platform::FileLock lock;
            // The folder is asked for twice, directly and again by the lock, yet the reason may
            // appear only once in the child's output. The lock must fail outright rather than
            // report that someone else holds it.
            return platform::RuntimeDir().empty() && lock.TryAcquire("x") == platform::FileLock::Attempt::Failed;
        });
        ::chown(dir.c_str(), ::getuid(), static_cast<gid_t>(-1));
        ::chmod(dir.c_str(), 0700);
        // The checks wait until owner and mode are restored, so that the next case starts from the
        // same folder.
        EXPECT_TRUE(child.passed) << c.reason;
        EXPECT_EQ(Count(child.stderrText, "no private runtime folder for lock files"), 1u) << child.stderrText;
        EXPECT_EQ(Count(child.stderrText, c.reason), 1u) << child.stderrText;
    }
    // A refusal is not final: with its owner and mode restored, the same folder is accepted again.
    EXPECT_EQ(platform::RuntimeDir(), dir);
}

// XDG_RUNTIME_DIR is taken only when no one else can write into it or own it: another
// user could take the lock first, or put a listener of their own in the socket's place.
TEST(Folders, AnXdgRuntimeDirOthersCanWriteIsRefusedForThePrivateFolder) {
    TempDir home;
    const std::string fallback = home.file("user-runtime"), xdg = home.file("runtime");
    ScopedEnv chosen("TAVRO_USER_RUNTIME_DIR", fallback.c_str());
    ScopedEnv r("XDG_RUNTIME_DIR", xdg.c_str());
    ASSERT_EQ(::mkdir(xdg.c_str(), 0700), 0);
    EXPECT_EQ(platform::RuntimeDir(), xdg);
    struct Case {
        unsigned mode;
        uid_t owner;
        const char* reason;  // nullptr: taken
    };
    // What decides is write permission for group or others: 0720 has it and 0755 does not. The
    // sticky bit in 01777 changes nothing, since others can still create files there.
    std::vector<Case> cases = {{0777, ::getuid(), "is open to other users (mode 0777)"},
                               {01777, ::getuid(), "is open to other users (mode 1777)"},
                               {0720, ::getuid(), "is open to other users (mode 0720)"},
                               {0755, ::getuid(), nullptr}};  // others may look, not write
    if (::geteuid() == 0) cases.push_back({0700, 65534, "belongs to user id 65534, not to this user"});
    for (const Case& c : cases) {
        ASSERT_EQ(::chown(xdg.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
        ::chmod(xdg.c_str(), c.mode);
        const ChildResult child = RunInChild([&] {
            platform::FileLock lock;
            const bool held = lock.TryAcquire("x") == platform::FileLock::Attempt::Held;
            const std::string expected = c.reason ? fallback : xdg;
            // The lock file itself shows which folder was used: it must exist in the expected one
            // and, after a refusal, not in the refused one.
            return held && platform::RuntimeDir() == expected && FileExistsAt(expected + "/x") &&
                   (c.reason == nullptr || !FileExistsAt(xdg + "/x"));
        });
        ::chown(xdg.c_str(), ::getuid(), static_cast<gid_t>(-1));
        ::chmod(xdg.c_str(), 0700);
        ::unlink((xdg + "/x").c_str());
        ::unlink((fallback + "/x").c_str());
        EXPECT_TRUE(child.passed) << std::oct << c.mode << " " << child.stderrText;
        if (c.reason) {
            EXPECT_EQ(Count(child.stderrText, "not using XDG_RUNTIME_DIR"), 1u) << child.stderrText;
            EXPECT_EQ(Count(child.stderrText, c.reason), 1u) << child.stderrText;
        } else {
            // An accepted folder must produce no message at all.
            EXPECT_EQ(child.stderrText, "");
        }
    }
}

TEST(WriteFileAtomically, ReplacesWholeOrNotAtAll) {
    TempDir dir;
    const std::string path = dir.file("settings");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "first"));
    ASSERT_TRUE(platform::WriteFileAtomically(path, "second"));
    EXPECT_EQ(ReadFile(path), "second");
    EXPECT_EQ(Mode(path), 0600u);
    // A missing parent folder is a failure; the function does not create it.
    EXPECT_FALSE(platform::WriteFileAtomically(dir.file("missing/settings"), "x"));
    // No temporary file is left behind.
    int entries = 0;
    // Each existing entry adds 1, so a forgotten temporary file would make the total 2.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.exists();
    EXPECT_EQ(entries, 1);
}

TEST(WriteFileAtomically, OnlyItsOwnLeftoversCountAsStale) {
    TempDir dir;
    const std::string path = dir.file("config.db");
    const std::vector<std::string> stale = {".config.db.Ab12Cd", ".config.db.zzzzzz"};
    // A leftover is named with a dot, the file's name, another dot and exactly six letters or
    // digits. These miss it by one point each: five or seven characters, no leading dot, another
    // file's name, or a hyphen among the six.
    const std::vector<std::string> kept = {".config.db.bad",   ".config.db.Ab12C", ".config.db.Ab12Cde",
                                           "config.db.Ab12Cd", ".other.db.Ab12Cd", ".config.db.x-12Cd"};
    for (const auto& name : stale) WriteFile(dir.file(name), "partial");
    for (const auto& name : kept) WriteFile(dir.file(name), "keep");
    // "Folder" has six letters and fits the pattern, so only its being a directory keeps it.
    ASSERT_EQ(::mkdir(dir.file(".config.db.Folder").c_str(), 0700), 0);
    platform::RemoveStaleTemporaries(path);
    for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
    for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name;
    EXPECT_TRUE(std::filesystem::is_directory(dir.file(".config.db.Folder")));
}

TEST(FileLock, ExclusiveUntilReleased_BusyApartFromBroken) {
    using Attempt = platform::FileLock::Attempt;
    // Two lock objects in one process exclude each other just as two processes would.
    platform::FileLock a, b;
    ASSERT_TRUE(a.TryLock("platform_test_lock"));
    EXPECT_EQ(b.TryAcquire("platform_test_lock"), Attempt::Busy);
    a.Unlock();
    EXPECT_TRUE(b.TryLock("platform_test_lock"));
    platform::FileLock c;
    // A name that would lead out of the runtime folder, or an empty one, is Failed rather than
    // Busy: a caller that waits on Busy would wait forever.
    EXPECT_EQ(c.TryAcquire("../escape"), Attempt::Failed);
    EXPECT_EQ(c.TryAcquire(""), Attempt::Failed);
    // A folder in the lock file's place cannot be locked, ever: not a reason to wait.
    const std::string folder = platform::RuntimeDir() + "/platform_test_folder";
    ::mkdir(folder.c_str(), 0700);
    EXPECT_EQ(c.TryAcquire("platform_test_folder"), Attempt::Failed);
    EXPECT_NE(c.FailureReason().find(folder), std::string::npos) << c.FailureReason();
    ::rmdir(folder.c_str());
}

TEST(SpawnDetached, RunsWithArgumentsInTheFolderThroughNoShell) {
    TempDir dir;
    // The argument would mean something to a shell; here it is one plain word.
    ASSERT_TRUE(platform::SpawnDetached("/bin/sh", {"-c", "pwd > out; echo \"$0\" >> out", "a b;$x"}, dir.path()));
    // After -c and its script, sh takes the next argument as $0. Its space, semicolon and dollar
    // sign must come back unchanged, and pwd shows the working folder.
    const std::string expected = dir.path() + "\na b;$x\n";
    // The program runs detached, so there is nothing to wait on; the file is polled for up to 500
    // times 10 ms, about five seconds. The whole text is compared because the script writes it in
    // two steps.
    for (int i = 0; i < 500 && ReadFile(dir.file("out")) != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ReadFile(dir.file("out")), expected);
    EXPECT_FALSE(platform::SpawnDetached(dir.file("no-such-program"), {}, dir.path()));
}

// The helper ignores SIGPIPE; what it starts must not inherit that.
TEST(SpawnDetached, TheChildGetsSigpipeAtItsDefault) {
    TempDir dir;
    const std::string out = dir.file("status");
    // Run in a child so that ignoring SIGPIPE does not carry over into the other tests.
    const ChildResult child = RunInChild([&] {
        std::signal(SIGPIPE, SIG_IGN);
        // The script writes to another name and then renames, so the polling loop never sees a
        // half-written status file.
        if (!platform::SpawnDetached("/bin/sh",
                                     {"-c", "grep SigIgn /proc/self/status > status.part && mv status.part status"},
                                     dir.path())) {
            return false;
        }
        for (int i = 0; i < 500 && ReadFile(out).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // True even if the wait ran out; the file is then still empty and the check for "SigIgn:"
        // below reports it.
        return true;
    });
    ASSERT_TRUE(child.passed) << child.stderrText;
    const std::string line = ReadFile(out);
    ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
    // The label "SigIgn:" is seven characters long; stoull skips the white space after it and
    // reads the mask as hexadecimal.
    const unsigned long long ignored = std::stoull(line.substr(7), nullptr, 16);
    // Signal n is bit n - 1 of the mask, so SIGPIPE, 13 on Linux, is bit 12, or 0x1000.
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << line;
}

TEST(TickCount, MovesForward) {
    const uint32_t a = platform::TickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Unsigned subtraction stays right when the counter wraps: from 4294967290 to 14 is 20 ticks.
    // Only a lower bound is checked, because a sleep may last longer than asked.
    EXPECT_GE(static_cast<uint32_t>(platform::TickCount() - a), 20u);
}

}  // namespace
