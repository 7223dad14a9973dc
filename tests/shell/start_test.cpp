// Start-up of TavroHelper: the uninstall verb, the platform choice, and real
// processes for the single instance, the launcher entry and a store that cannot open.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/desktop_entry.h"
#include "shell/session_platform.h"
#include "test_process.h"

namespace fs = std::filesystem;

// Two table tests check the pure decisions: whether the arguments ask for an uninstall, and
// whether to ask for xcb. The HelperProcess tests then run a copy of the program in a fresh folder
// tree and judge it from outside, by its exit status and by the files it creates, keeps or
// removes. A test ships the launcher entry first if it needs one, then starts the program; a start
// that should end goes through Run, and one that should stay is left to TearDown.
TEST(UninstallVerb, OnlyASecondArgumentBeginningWithTheLowerCaseWord) {
    struct Case {
        std::vector<std::string> args;
        bool verb;
    } cases[] = {
        {{"TavroHelper", "uninstall"}, true},
        {{"TavroHelper", "uninstall-all"}, true},
        {{"TavroHelper", "uninstallnow"}, true},
        {{"TavroHelper", "uninstall", "more"}, true},
        {{"TavroHelper", "Uninstall"}, false},
        {{"TavroHelper", "UNINSTALL"}, false},
        {{"TavroHelper", " uninstall"}, false},
        {{"TavroHelper", "uninstal"}, false},
        {{"TavroHelper", "--uninstall"}, false},
        {{"TavroHelper", "x", "uninstall"}, false},
        {{"TavroHelper", ""}, false},
        {{"TavroHelper"}, false},
        {{}, false},  // the command line could not be read
    };
    for (const Case& c : cases) {
        // Brackets around each argument make an empty one or a leading space visible in a failure
        // message.
        std::string shown;
        for (const std::string& a : c.args) shown += "[" + a + "]";
        EXPECT_EQ(IsUninstallVerb(c.args), c.verb) << shown;
    }
}

TEST(SessionPlatform, AsksForXcbOnlyUnderWaylandWithADisplayAndNoChoiceMade) {
    struct Case {
        // The values are the session type, the Wayland display, the X display and the platform
        // already chosen; either of the first two is enough to mark a Wayland session.
        SessionEnvironment env;
        bool xcb;
    } cases[] = {
        {{"wayland", "wayland-0", ":0", ""}, true},
        {{"wayland", "", ":0", ""}, true},
        {{"", "wayland-0", ":1", ""}, true},
        {{"wayland", "wayland-0", "", ""}, false},        // no XWayland
        {{"wayland", "wayland-0", ":0", "wayland"}, false},  // the user's choice stands
        {{"wayland", "wayland-0", ":0", "offscreen"}, false},
        {{"x11", "", ":0", ""}, false},
        {{"tty", "", "", ""}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShouldAskForXcb(c.env), c.xcb)
            << c.env.sessionType << "|" << c.env.waylandDisplay << "|" << c.env.display << "|" << c.env.qpaPlatform;
    }
}

// A copy of TavroHelper in a folder of its own (with spaces and quotes in its name),
// with or without the launcher entry shipped beside it, and its own XDG folders.
class HelperProcess : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_root = FreshFolder("process-" + name);
        // The space, quotes and dollar sign are characters a launcher's Exec line has to quote or
        // escape, so the entry is tested with a path that breaks naive quoting.
        m_appDir = m_root + "/my \"apps\" $x";
        fs::create_directories(m_appDir);
        m_program = m_appDir + "/TavroHelper";
        fs::copy_file(TAVRO_HELPER_EXE, m_program);
        fs::create_directories(m_root + "/data");
        fs::create_directories(m_root + "/config");
        fs::create_directories(m_root + "/runtime");
        fs::permissions(m_root + "/runtime", fs::perms::owner_all);
        // Offscreen lets the program start without a display, and the three folders point its
        // data, settings and lock file into this test's tree instead of the user's own.
        m_env = {"QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + m_root + "/data",
                 "XDG_CONFIG_HOME=" + m_root + "/config", "XDG_RUNTIME_DIR=" + m_root + "/runtime"};
    }
    void TearDown() override {
        // GoogleTest calls this after a failed ASSERT too, so a first instance that is still
        // running does not outlive its test.
        for (pid_t pid : m_started) StopProcess(pid);
    }

    void ShipLauncherEntry() {
        fs::create_directories(m_appDir + "/skin");
        fs::copy_file(TAVRO_SHIPPED_LAUNCHER_ENTRY, m_appDir + "/skin/TavroHelper.desktop");
    }
    std::string InstalledEntry() const { return m_root + "/data/applications/io.github.tavro.TavroHelper.desktop"; }
    std::string LockFile() const { return m_root + "/runtime/tavro_helper_mutex"; }

    pid_t Start(const std::vector<std::string>& args = {}) {
        // The number is the count of earlier starts, so the first process writes output-0; the pid
        // must be added after this line.
        pid_t pid = StartProcess(m_program, args, m_env, m_root + "/output-" + std::to_string(m_started.size()));
        m_started.push_back(pid);
        return pid;
    }
    // A process that ends by itself: its status, or -1 when it did not end in time.
    int Run(const std::vector<std::string>& args = {}) {
        std::optional<int> status = WaitForExit(Start(args));
        return status ? *status : -1;
    }

    std::string m_root, m_appDir, m_program;
    std::vector<std::string> m_env;
    std::vector<pid_t> m_started;
};

TEST_F(HelperProcess, ASecondStartEndsAtOnceAndAsksForNothing) {
    ShipLauncherEntry();
    pid_t first = Start();
    // The first instance has passed the single-instance step and installed its entry.
    ASSERT_TRUE(WaitUntil([&] { return FileExists(InstalledEntry()); })) << ReadFile(m_root + "/output-0");
    // The line breaks on both sides make this match a whole Exec line, not part of a longer one.
    EXPECT_NE(ReadFile(InstalledEntry()).find("\nExec=" + *ExecValueFor(m_program) + "\n"), std::string::npos)
        << ReadFile(InstalledEntry());
    CommandResult check = RunCommand({"desktop-file-validate", InstalledEntry()});
    EXPECT_EQ(check.status, 0) << check.output;
    // With the entry gone, a second start that installed it would make it reappear.
    fs::remove(InstalledEntry());

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(FileExists(InstalledEntry())) << "the second start asked for the launcher entry";

    WriteFile(InstalledEntry(), "kept");
    EXPECT_EQ(Run({"uninstall"}), 0);
    EXPECT_EQ(ReadFile(InstalledEntry()), "kept") << "the second start removed the launcher entry";

    EXPECT_FALSE(WaitForExit(first, 0ms)) << "the first instance still runs";
}

TEST_F(HelperProcess, UninstallRemovesTheLauncherEntryAndEnds) {
    ShipLauncherEntry();
    WriteFile(InstalledEntry(), "[Desktop Entry]\n");
    EXPECT_EQ(Run({"uninstall"}), 0);
    EXPECT_FALSE(FileExists(InstalledEntry()));
    // Again, with nothing left to remove.
    EXPECT_EQ(Run({"uninstall-all"}), 0);
    EXPECT_FALSE(FileExists(InstalledEntry())) << "the uninstall verb installed the entry";
}

TEST_F(HelperProcess, UninstallWithoutAShippedEntryStillRemovesTheInstalledOne) {
    WriteFile(InstalledEntry(), "[Desktop Entry]\n");
    EXPECT_EQ(Run({"uninstall"}), 0);
    EXPECT_FALSE(FileExists(InstalledEntry()));
}

TEST_F(HelperProcess, AStoreThatCannotBeOpenedEndsWithZeroBeforeAnyWindow) {
    ShipLauncherEntry();
    // A plain file in the folder's place makes creating or opening the data folder fail even for
    // root, which permissions alone would not.
    WriteFile(m_root + "/data/tavro", "a file where the data folder belongs");
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(FileExists(LockFile())) << "it reached the single-instance step";
    EXPECT_FALSE(FileExists(InstalledEntry())) << "it reached the window's start";
    EXPECT_EQ(ReadFile(m_root + "/data/tavro"), "a file where the data folder belongs");
}
