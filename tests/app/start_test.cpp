// SPDX-License-Identifier: MIT
// Start-up of TavroHelper: the uninstall verb, the platform choice, and real
// processes for the single instance, the launcher entry and a store that cannot open.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "env/uninstall_verb.h"
#include "env/desktop_entry.h"
#include "env/session_platform.h"
#include "app/start_request.h"
#include "platform/platform.h"
#include "temp_dir.h"
#include "test_process.h"

namespace fs = std::filesystem;

// Checks the start-up decisions at two levels. The plain tests pass argument lists and session
// settings to the deciding functions and compare the answers. The HelperProcess tests copy the
// real program into a folder of its own, start it with a chosen environment and judge it from
// outside by exit status, captured output, launcher entry and lock file. Those two files also mark
// how far a start got, so a test can wait for the entry or show that a step was not reached.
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
        std::string shown;
        for (const std::string& a : c.args) shown += "[" + a + "]";
        // The brackets make an empty argument or a leading space visible in the failure text, as
        // in [TavroHelper][ uninstall].
        EXPECT_EQ(IsUninstallVerb(c.args), c.verb) << shown;
    }
}

// Either sign of Wayland is enough, the session type or the Wayland display, but an X display must
// be there too and the platform field must be empty. The fields stand in the order session type,
// Wayland display, X display, Qt platform, so {"", "wayland-0", ":1", ""} asks for xcb although
// the session type is blank.
TEST(SessionPlatform, AsksForXcbOnlyUnderWaylandWithADisplayAndNoChoiceMade) {
    struct Case {
        SessionEnvironment env;
        bool xcb;
    } cases[] = {
        {{"wayland", "wayland-0", ":0", ""}, true},
        {{"wayland", "", ":0", ""}, true},
        {{"", "wayland-0", ":1", ""}, true},
        {{"wayland", "wayland-0", "", ""}, false},           // no XWayland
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

// Whether Qt will try its Wayland platform with the arguments it is given: only then does a
// start ask the compositor about the layer shell and set Qt's switches for it.
TEST(SessionPlatform, WaylandIsTriedAsQtWouldChooseIt) {
    const std::vector<std::string> plain = {"TavroHelper"};
    const struct {
        SessionEnvironment env;
        std::vector<std::string> args;
        bool wayland;
    } cases[] = {
        {{"wayland", "wayland-0", "", ""}, plain, true},
        {{"", "wayland-1", "", ""}, plain, true},
        {{"wayland", "wayland-0", ":0", ""}, {"TavroHelper", "-platform", "xcb"}, false},  // as QtArguments asks
        {{"wayland", "wayland-0", ":0", "wayland"}, plain, true},
        {{"wayland", "wayland-0", "", "offscreen"}, plain, false},
        {{"x11", "", ":0", "wayland-egl"}, plain, true},
        {{"wayland", "wayland-0", "", "wayland"}, {"TavroHelper", "--platform", "offscreen"}, false},
        {{"x11", "", ":0", ""}, {"TavroHelper", "-platform=wayland"}, true},
        {{"x11", "", ":0", ""}, plain, false},
        {{"", "", "", ""}, {"TavroHelper", "-platform"}, false},  // no value: Qt ignores it
    };
    for (const auto& c : cases) {
        std::string shown = std::string(c.env.sessionType) + "|" + std::string(c.env.qpaPlatform);
        for (const std::string& a : c.args) shown += " [" + a + "]";
        EXPECT_EQ(MayRunOnWayland(c.env, c.args), c.wayland) << shown;
    }
}

TEST(StartRequest, HelpAndVersionAnswerOnlyWhenNothingElseIsAsked) {
    struct Case {
        std::vector<std::string> args;
        StartRequest request;
    } cases[] = {
        {{"TavroHelper"}, StartRequest::Run},
        {{"TavroHelper", "--help"}, StartRequest::Help},
        {{"TavroHelper", "-h"}, StartRequest::Help},
        {{"TavroHelper", "--version"}, StartRequest::Version},
        {{"TavroHelper", "-v"}, StartRequest::Version},
        {{"TavroHelper", "-V"}, StartRequest::Version},
        {{"TavroHelper", "--quick-add"}, StartRequest::QuickAdd},
        {{"TavroHelper", "--quick-add", "--help"}, StartRequest::Help},
        {{"TavroHelper", "uninstall", "--help"}, StartRequest::Uninstall},  // the verb comes first
        {{"TavroHelper", "uninstall-all"}, StartRequest::Uninstall},
        // Anything the helper does not know starts it, as it always did.
        {{"TavroHelper", "--help", "--frobnicate"}, StartRequest::Run},
        {{"TavroHelper", "--frobnicate"}, StartRequest::Run},
        {{"TavroHelper", "-display", ":1"}, StartRequest::Run},
        {{"TavroHelper", "Uninstall"}, StartRequest::Run},
        {{}, StartRequest::Run},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += "[" + a + "]";
        EXPECT_EQ(ReadStartRequest(c.args), c.request) << shown;
    }
    EXPECT_NE(HelpText().find("uninstall"), std::string::npos) << HelpText();
}

// An empty string means that nothing is missing; otherwise the string says what is. A session type
// is no display: x11 with both display fields empty still gives a reason.
TEST(SessionPlatform, ADisplayIsMissingOnlyWhenNothingCouldShowAWindow) {
    const std::vector<std::string> plain = {"TavroHelper"};
    EXPECT_FALSE(MissingDisplayReason({"", "", "", ""}, plain).empty());
    EXPECT_FALSE(MissingDisplayReason({"x11", "", "", ""}, plain).empty());
    EXPECT_TRUE(MissingDisplayReason({"", "", ":0", ""}, plain).empty());
    EXPECT_TRUE(MissingDisplayReason({"wayland", "wayland-0", "", ""}, plain).empty());
    // The user's own choice of platform is left to Qt.
    EXPECT_TRUE(MissingDisplayReason({"", "", "", "offscreen"}, plain).empty());
    EXPECT_TRUE(MissingDisplayReason({"", "", "", ""}, {"TavroHelper", "-platform", "offscreen"}).empty());
    EXPECT_TRUE(MissingDisplayReason({"", "", "", ""}, {"TavroHelper", "-display", ":3"}).empty());
}

// The added pair goes right behind the program name and ahead of the caller's own arguments, so
// two arguments become four.
TEST(SessionPlatform, XcbIsAskedForOnTheCommandLineNotInTheEnvironment) {
    ::unsetenv("QT_QPA_PLATFORM");
    char program[] = "TavroHelper", arg[] = "-x";
    char* argv[] = {program, arg, nullptr};
    QtArguments asked(2, argv, {"wayland", "wayland-0", ":0", ""});
    ASSERT_EQ(asked.Argc(), 4);
    EXPECT_EQ(std::vector<std::string>(asked.Argv(), asked.Argv() + 4),
              (std::vector<std::string>{"TavroHelper", "-platform", "xcb", "-x"}));
    // The array must keep its closing null pointer after growing, as code that walks argv relies
    // on it.
    EXPECT_EQ(asked.Argv()[4], nullptr);
    EXPECT_EQ(std::getenv("QT_QPA_PLATFORM"), nullptr) << "started programs would inherit it";

    QtArguments plain(2, argv, {"x11", "", ":0", ""});
    EXPECT_EQ(plain.Argc(), 2);
    char platform[] = "-platform", wayland[] = "wayland";
    char* chosen[] = {program, platform, wayland, nullptr};
    EXPECT_EQ(QtArguments(3, chosen, {"wayland", "wayland-0", ":0", ""}).Argc(), 3) << "the user's choice stands";
}

// A copy of TavroHelper in a folder of its own (with spaces and quotes in its name),
// with or without the launcher entry shipped beside it, and its own XDG folders.
class HelperProcess : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_root = FreshFolder("process-" + name);
        // Spaces, quotes and a dollar sign need quoting in the Exec line of a desktop entry, so an
        // entry that just pasted the path in would be caught.
        m_appDir = m_root + "/my \"apps\" $x";
        fs::create_directories(m_appDir);
        m_program = m_appDir + "/TavroHelper";
        fs::copy_file(TAVRO_HELPER_EXE, m_program);
        fs::create_directories(m_root + "/data");
        fs::create_directories(m_root + "/config");
        for (const char* runtime : {"/runtime", "/user-runtime"}) {
            fs::create_directories(m_root + runtime);
            // Open to the owner alone, because the helper refuses a runtime folder that others can
            // write into.
            fs::permissions(m_root + runtime, fs::perms::owner_all);
        }
        // An entry is either NAME=value or a bare NAME, which unsets the variable. Where a name
        // occurs twice the later entry counts, so a test can change one setting by appending to
        // the list.
        m_env = {"QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + m_root + "/data",
                 "XDG_CONFIG_HOME=" + m_root + "/config", "XDG_RUNTIME_DIR=" + m_root + "/runtime",
                 "TAVRO_USER_RUNTIME_DIR=" + m_root + "/user-runtime"};
    }
    void TearDown() override {
        // Also reached when a failed ASSERT leaves a test early, so its helpers do not run on into
        // the next test.
        for (pid_t pid : m_started) StopProcess(pid);
    }

    // Has to come before Start in tests that wait for the installed entry, since that entry is
    // made from this shipped file.
    void ShipLauncherEntry() {
        fs::create_directories(m_appDir + "/skin");
        fs::copy_file(TAVRO_SHIPPED_LAUNCHER_ENTRY, m_appDir + "/skin/TavroHelper.desktop");
    }
    std::string InstalledEntry() const { return m_root + "/data/applications/io.github.tavro.TavroHelper.desktop"; }
    std::string LockFile() const { return m_root + "/runtime/tavro_helper_mutex"; }

    pid_t Start(const std::vector<std::string>& args = {}) {
        // The number in the output name is the count of earlier starts: the first process writes
        // output-0, the second output-1. Run goes through here too and takes a number of its own.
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
    // The newlines on both sides make the search match a whole line, so a longer value that merely
    // contains the expected one fails.
    EXPECT_NE(ReadFile(InstalledEntry()).find("\nExec=" + *ExecValueFor(m_program) + "\n"), std::string::npos)
        << ReadFile(InstalledEntry());
    CommandResult check = RunCommand({"desktop-file-validate", InstalledEntry()});
    EXPECT_EQ(check.status, 0) << check.output;
    // Removed while the first helper runs, so that it can reappear only if the second start causes
    // it.
    fs::remove(InstalledEntry());

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(FileExists(InstalledEntry())) << "the second start asked for the launcher entry";

    WriteFile(InstalledEntry(), "kept");
    // Even the uninstall verb yields to a running instance: it ends with 0 and leaves the entry
    // alone.
    EXPECT_EQ(Run({"uninstall"}), 0);
    EXPECT_EQ(ReadFile(InstalledEntry()), "kept") << "the second start removed the launcher entry";

    // A wait of zero only polls, and no status means that the process has not ended.
    EXPECT_FALSE(WaitForExit(first, 0ms)) << "the first instance still runs";
}

TEST_F(HelperProcess, UninstallRemovesTheLauncherEntryAndEnds) {
    ShipLauncherEntry();
    // Placed by hand, so the removal does not depend on a helper having installed the entry first.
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
    // A plain file in the folder's place makes it impossible to create a store below it. The
    // status is 0 all the same, so it is the missing lock and entry that prove the early end.
    WriteFile(m_root + "/data/tavro", "a file where the data folder belongs");
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(FileExists(LockFile())) << "it reached the single-instance step";
    EXPECT_FALSE(FileExists(InstalledEntry())) << "it reached the window's start";
    EXPECT_EQ(ReadFile(m_root + "/data/tavro"), "a file where the data folder belongs");
}

TEST_F(HelperProcess, HelpAndVersionAnswerAndEndWithoutADisplay) {
    m_env = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR=" + m_root + "/runtime",
             "XDG_DATA_HOME=" + m_root + "/data"};
    struct Case {
        const char* arg;
        const char* says;
    } cases[] = {{"--help", "Usage: TavroHelper"},
                 {"-h", "--version"},
                 {"--version", "TavroHelper "},
                 {"-v", "TavroHelper "},
                 {"-V", "TavroHelper "}};
    // The answers touch no file: no store is made, and one that cannot even be opened is
    // neither read nor a reason to stay silent.
    for (const char* store : {"", "not a database"}) {
        fs::remove_all(m_root + "/data/tavro");
        if (*store) {
            fs::create_directories(m_root + "/data/tavro");
            WriteFile(m_root + "/data/tavro/notice.db", store);
        }
        for (const Case& c : cases) {
            const size_t n = m_started.size();
            EXPECT_EQ(Run({c.arg}), 0) << c.arg;
            const std::string said = ReadFile(m_root + "/output-" + std::to_string(n));
            EXPECT_NE(said.find(c.says), std::string::npos) << c.arg << ": " << said;
            // The answer alone: nothing of a store's opening before or after it.
            EXPECT_TRUE(said.rfind("TavroHelper", 0) == 0 || said.rfind("Usage: TavroHelper", 0) == 0) << said;
            EXPECT_EQ(said.find("SQL"), std::string::npos) << c.arg << ": " << said;
            EXPECT_EQ(said.find("Table"), std::string::npos) << c.arg << ": " << said;
        }
        if (*store) {
            EXPECT_EQ(ReadFile(m_root + "/data/tavro/notice.db"), store);
        } else {
            EXPECT_FALSE(FileExists(m_root + "/data/tavro")) << "an answer made the data folder";
        }
    }
    EXPECT_FALSE(FileExists(LockFile())) << "an answer to --help took the single-instance lock";
}

TEST_F(HelperProcess, WithoutADisplayASecondStartAndUninstallWorkAndAFirstStartSaysWhy) {
    ShipLauncherEntry();
    std::vector<std::string> withDisplay = m_env;
    // The bare names stand behind the entries from SetUp and so undo its offscreen platform. The
    // copy taken above keeps the usable settings for later.
    m_env.insert(m_env.end(), {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});

    // A first start without a display ends with 1, unlike one whose store cannot be opened, which
    // ends with 0.
    EXPECT_EQ(Run(), 1);
    std::istringstream said(ReadFile(m_root + "/output-0"));
    std::vector<std::string> reasons;
    for (std::string line; std::getline(said, line);) {
        // Only lines with the helper's own prefix are counted, so other output does not matter,
        // but the reason must be given exactly once.
        if (line.starts_with("TavroHelper: ")) reasons.push_back(line);
    }
    ASSERT_EQ(reasons.size(), 1u) << ReadFile(m_root + "/output-0");
    EXPECT_NE(reasons[0].find("DISPLAY"), std::string::npos) << reasons[0];

    WriteFile(InstalledEntry(), "[Desktop Entry]\n");
    EXPECT_EQ(Run({"uninstall"}), 0);
    EXPECT_FALSE(FileExists(InstalledEntry()));

    // This swap lends m_env the usable settings for one start and the next swap takes them back.
    // The two starts thus differ in their display settings but share their folders, and with them
    // the lock.
    std::swap(m_env, withDisplay);
    pid_t first = Start();
    ASSERT_TRUE(WaitUntil([&] { return FileExists(InstalledEntry()); }));
    std::swap(m_env, withDisplay);
    EXPECT_EQ(Run(), 0) << "a second start without a display";
    EXPECT_FALSE(WaitForExit(first, 0ms)) << "the first instance still runs";
}

// Every start of the user finds the running helper, whatever XDG_RUNTIME_DIR it was given:
// the one of a login, none (su, cron, ssh), another private one, or one others can write
// into (refused). The helper holds its lock and listens in its own runtime folder and in
// the per-user one (here the tests' stand-in for /run/user/<uid> or /tmp/tavro-<uid>).
TEST_F(HelperProcess, ASecondStartFindsTheHelperWhateverItsRuntimeFolder) {
    ShipLauncherEntry();
    // A socket's path has room for about a hundred bytes: the per-user folder is short.
    TempDir shortFolder;
    const std::string runtime = m_root + "/runtime", user = shortFolder.path(), other = m_root + "/other",
                      open = m_root + "/open", tooLong = m_root + "/" + std::string(110, 'l');
    for (const std::string& folder : {other, tooLong}) {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
    }
    fs::create_directories(open);
    fs::permissions(open, fs::perms::all);
    std::vector<std::string> base = m_env;
    base.push_back("TAVRO_USER_RUNTIME_DIR=" + user);
    auto with = [&](const std::string& change) {
        std::vector<std::string> env = base;
        env.push_back(change);
        return env;
    };
    const struct {
        const char* what;
        std::string first, second;  // XDG_RUNTIME_DIR=..., or XDG_RUNTIME_DIR alone: unset
        const char* said = "";      // by the first start
    } cases[] = {
        {"login, then none", "XDG_RUNTIME_DIR=" + runtime, "XDG_RUNTIME_DIR"},
        {"none, then login", "XDG_RUNTIME_DIR", "XDG_RUNTIME_DIR=" + runtime},
        {"login, then another", "XDG_RUNTIME_DIR=" + runtime, "XDG_RUNTIME_DIR=" + other},
        {"open to others, then login", "XDG_RUNTIME_DIR=" + open, "XDG_RUNTIME_DIR=" + runtime},
        {"too long for a socket, then login", "XDG_RUNTIME_DIR=" + tooLong, "XDG_RUNTIME_DIR=" + runtime,
         "tavro_helper.socket: File name too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(InstalledEntry());
        m_env = with(c.first);
        const std::string firstSaid = m_root + "/output-" + std::to_string(m_started.size());
        const pid_t first = Start();
        ASSERT_TRUE(WaitUntil([&] { return FileExists(InstalledEntry()); })) << ReadFile(m_root + "/output-0");
        // It listens there once its cloud is shown.
        EXPECT_TRUE(WaitUntil([&] { return platform::SendToLocalSocket(user + "/tavro_helper.socket", "changed\n"); }))
            << "no listener in the per-user folder";
        EXPECT_FALSE(FileExists(open + "/tavro_helper_mutex")) << "a lock in a folder others can write into";
        m_env = with(c.second);
        EXPECT_EQ(WaitForExit(Start(), 20s), 0) << "the second start did not find the first";
        EXPECT_FALSE(WaitForExit(first, 0ms)) << "the first instance ended";
        StopProcess(first);
        EXPECT_NE(ReadFile(firstSaid).find(c.said), std::string::npos) << ReadFile(firstSaid);
    }
}

// A log pipe whose reader went away: what the helper says there is lost, and it runs on.
TEST_F(HelperProcess, AClosedOutputPipeDoesNotEndIt) {
    ShipLauncherEntry();
    m_env.push_back("QT_DEBUG_PLUGINS=1");  // something to say on standard error for certain
    const pid_t helper = StartProcessWritingToAClosedPipe(m_program, {}, m_env);
    m_started.push_back(helper);
    std::optional<int> ended;
    // Waits for either outcome, so an early end is noticed without sitting out the whole timeout.
    // The assignment inside the condition keeps the exit status for the check that follows.
    EXPECT_TRUE(WaitUntil([&] { return (ended = WaitForExit(helper, 0ms)) || FileExists(InstalledEntry()); }));
    EXPECT_EQ(ended, std::nullopt) << "the helper ended";
    EXPECT_TRUE(FileExists(InstalledEntry()));
}

TEST_F(HelperProcess, ArgumentsItDoesNotKnowStillStartTheHelper) {
    ShipLauncherEntry();
    pid_t helper = Start({"--frobnicate", "x"});
    EXPECT_TRUE(WaitUntil([&] { return FileExists(InstalledEntry()); })) << ReadFile(m_root + "/output-0");
    // The entry shows that the start got past its arguments, and this poll that it did not end
    // afterwards.
    EXPECT_FALSE(WaitForExit(helper, 0ms));
}

TEST_F(HelperProcess, AStoreInPlaceOfADirectoryEndsAtOnceSayingWhy) {
    // Makes notice.db itself a folder, so the data folder is usable and it is the opening of the
    // database that fails. In the earlier store test the data folder could not be made at all.
    fs::create_directories(m_root + "/data/tavro/notice.db");
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(FileExists(LockFile())) << "it reached the single-instance step";
    const std::string said = ReadFile(m_root + "/output-0");
    EXPECT_NE(said.find("TavroHelper: cannot open the reminder store " + m_root + "/data/tavro/notice.db"),
              std::string::npos)
        << said;
}
