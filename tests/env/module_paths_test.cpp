// SPDX-License-Identifier: MIT
// The program's folder, text conversion, and the run-at-login entry.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "env/desktop_entry.h"
#include "env/module_paths.h"
#include "env/path_separator.h"
#include "test_process.h"

namespace fs = std::filesystem;

namespace {

// Checks how the program finds its own folder and path, how UTF-8 text is converted into a fixed
// UTF-16 buffer, and how the desktop entry for starting at login is written, kept and removed.
// Expected paths come from the platform functions through ThisProgram and AutostartFolder, and are
// compared with what the tested functions return. The StartupShortcut tests share one entry on
// disk and one path cached for the process, so those that add or remove the entry first bring it
// to a known state. The CreateShortcut tests pass their own target and path and work in folders of
// their own.
std::string FolderOf(std::string_view path) {
    size_t sep = FindLastSeparator(path);
    return std::string(sep == std::string_view::npos ? path : path.substr(0, sep + 1));
}

std::string ThisProgram() { return platform::ExecutablePath(); }
std::string AutostartFolder() { return platform::ConfigHome() + "/autostart"; }

}  // namespace

// FolderOf keeps everything up to and including the last separator, whichever kind it is. In
// "C:\\Apps/Widget\\TavroHelper.exe" the backslash after Widget comes last, so the earlier slash
// stays in the folder text. In "/TavroHelper" the separator is at 0, and the one character "/"
// remains.
TEST(FindLastSeparator, CutsAfterWhicheverSeparatorComesLast) {
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\Apps\\Widget\\TavroHelper.exe", "C:\\Apps\\Widget\\"},
        {"/opt/tavro/bin/TavroHelper", "/opt/tavro/bin/"},
        {"C:\\Apps/Widget\\TavroHelper.exe", "C:\\Apps/Widget\\"},
        {"C:/Apps\\Widget/TavroHelper.exe", "C:/Apps\\Widget/"},
        {"/opt/tavro/", "/opt/tavro/"},
        {"/TavroHelper", "/"},
        {"TavroHelper", "TavroHelper"},  // no separator: the whole text stays
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
}

// Linux adds " (deleted)" to the link of a running program whose file was unlinked, as happens
// when an update replaces it. Just one such ending is cut, because the file's real name may itself
// end that way: with two endings, one stays.
TEST(ProgramPath, AReplacedProgramKeepsItsName) {
    struct Case {
        const char* link;
        const char* path;
    } cases[] = {
        {"/opt/tavro/bin/TavroHelper (deleted)", "/opt/tavro/bin/TavroHelper"},
        {"/opt/tavro/bin/TavroHelper", "/opt/tavro/bin/TavroHelper"},
        {"/opt/my (deleted) apps/TavroHelper", "/opt/my (deleted) apps/TavroHelper"},  // only at the end
        {"/opt/tavro/bin/TavroHelper (deleted) (deleted)", "/opt/tavro/bin/TavroHelper (deleted)"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WithoutDeletedMarker(c.link), c.path) << c.link;
    EXPECT_EQ(ProgramPath(), ThisProgram());
}

TEST(GetModuleDir, IsTheProgramsFolderEndingWithItsSeparator) {
    const char* dir = GetModuleDir();
    EXPECT_EQ(std::string(dir), TAVRO_TEST_BIN_DIR "/");
    // Both sides are const char*, so this compares addresses: the second call must return the same
    // buffer, not merely equal text.
    EXPECT_EQ(GetModuleDir(), dir) << "the cached text is handed out again";
    // The empty u"" literal joins the narrow macro text next to it and turns the whole into a
    // UTF-16 literal.
    EXPECT_EQ(GetModuleDirW(), std::u16string(u"" TAVRO_TEST_BIN_DIR "/"));
}

// The capacity includes the terminator: 1023 characters plus the null fill 1024 units, while 1024
// characters are refused. 512 emoji take two units each, 1024 in all, and are refused too. Empty
// text counts as a failure, not as an empty result.
TEST(AnsiToWide, ConvertsOnlyWhatFitsAndLeavesTheBufferOtherwise) {
    constexpr int kCapacity = 1024;
    struct Case {
        std::string source;
        bool converts;
        std::u16string expected;
    } cases[] = {
        {"C:\\Apps\\TavroHelper.exe", true, u"C:\\Apps\\TavroHelper.exe"},
        {"云朵提醒", true, u"云朵提醒"},
        {"", false, {}},
        {std::string(1023, 'a'), true, std::u16string(1023, u'a')},
        {std::string(1024, 'a'), false, {}},
        // Counted in wide characters, not bytes: 3069 bytes convert into 1023.
        {[] {
             std::string s;
             for (int i = 0; i < 1023; ++i) s += "云";
             return s;
         }(),
         true, std::u16string(1023, u'云')},
        // Characters outside the basic plane take two each.
        {[] {
             std::string s;
             for (int i = 0; i < 512; ++i) s += "😀";
             return s;
         }(),
         false,
         {}},
    };
    for (const Case& c : cases) {
        // The filler makes a partial write visible: after a refusal all 1024 units must still be
        // '#'.
        std::u16string buffer(kCapacity, u'#');
        int rc = AnsiToWide(c.source.c_str(), buffer.data(), kCapacity);
        if (c.converts) {
            EXPECT_EQ(rc, 0) << c.source.size();
            // Going through c_str() stops at the terminator, so this also shows that one was
            // written; the filler behind it is left out.
            EXPECT_EQ(std::u16string(buffer.c_str()), c.expected);
        } else {
            EXPECT_EQ(rc, -1) << c.source.size();
            EXPECT_EQ(buffer, std::u16string(kCapacity, u'#')) << "buffer changed";
        }
    }
    char16_t buffer[4] = {u'#', u'#', u'#', u'#'};
    // Null pointers and a zero or negative capacity give the same -1 as text that does not fit,
    // and must not touch the buffer.
    EXPECT_EQ(AnsiToWide(nullptr, buffer, 4), -1);
    EXPECT_EQ(AnsiToWide("a", nullptr, 4), -1);
    EXPECT_EQ(AnsiToWide("a", buffer, 0), -1);
    EXPECT_EQ(AnsiToWide("a", buffer, -5), -1);
    EXPECT_EQ(buffer[0], u'#');
}

TEST(StartupShortcut, IsTheProgramsFileNameInTheAutostartFolderAndStaysCached) {
    std::string program = ThisProgram();
    std::string expected = AutostartFolder() + "/" + program.substr(program.rfind('/') + 1) + ".desktop";
    const char* path = GetStartupShortcutPath();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::string(path), expected);

    // A later change of the configuration folder is not seen by the running process.
    std::string saved = platform::ConfigHome();
    ::setenv("XDG_CONFIG_HOME", (saved + "/elsewhere").c_str(), 1);
    // A pointer comparison: the path was fixed by the first call, so the changed variable must
    // neither move it nor rewrite its text.
    EXPECT_EQ(GetStartupShortcutPath(), path);
    EXPECT_EQ(std::string(GetStartupShortcutPath()), expected);
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

TEST(StartupShortcut, AddWritesAValidEntryThatStartsThisProgramWithoutArguments) {
    fs::remove_all(AutostartFolder());  // the folder is made when missing
    ASSERT_FALSE(HasStartupShortcut());

    EXPECT_EQ(AddStartupShortcut(), 0);
    ASSERT_TRUE(HasStartupShortcut());
    std::string entry = ReadFile(GetStartupShortcutPath());
    std::string program = ThisProgram();
    // The newline in front ties the key to the start of a line. The path is quoted so that a space
    // in it does not split it, and the closing quote directly before the newline shows that no
    // argument follows.
    EXPECT_NE(entry.find("\nExec=\"" + program + "\"\n"), std::string::npos) << entry;
    // TryExec holds a plain file path rather than a command line, hence no quotes.
    EXPECT_NE(entry.find("\nTryExec=" + program + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nTerminal=false\n"), std::string::npos) << entry;

    CommandResult check = RunCommand({"desktop-file-validate", GetStartupShortcutPath()});
    EXPECT_EQ(check.status, 0) << check.output;
    // The output must be empty as well, so that a warning which leaves the exit status at 0 still
    // fails the test.
    EXPECT_EQ(check.output, "");
}

TEST(StartupShortcut, AddingTwiceKeepsTheFirstEntryAndRemovingTwiceIsHarmless) {
    RemoveStartupShortcut();
    ASSERT_EQ(AddStartupShortcut(), 0);
    // Whatever the existing entry says, it is never replaced.
    const std::string mine = "[Desktop Entry]\nType=Application\nName=mine\nExec=/bin/true\n";
    WriteFile(GetStartupShortcutPath(), mine);
    EXPECT_EQ(AddStartupShortcut(), 0);
    EXPECT_EQ(ReadFile(GetStartupShortcutPath()), mine);
    // Nor is an entry that is no file: a FIFO there is left alone, without waiting on it.
    RemoveStartupShortcut();
    ASSERT_EQ(::mkfifo(GetStartupShortcutPath(), 0600), 0);
    EXPECT_EQ(AddStartupShortcut(), 0);
    struct stat info {};
    ASSERT_EQ(::lstat(GetStartupShortcutPath(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    std::string neighbour = AutostartFolder() + "/other.desktop";
    WriteFile(neighbour, mine);
    EXPECT_EQ(RemoveStartupShortcut(), 0);
    EXPECT_FALSE(HasStartupShortcut());
    EXPECT_EQ(RemoveStartupShortcut(), 0);
    EXPECT_FALSE(HasStartupShortcut());
    EXPECT_EQ(ReadFile(neighbour), mine) << "only our own entry goes";
}

TEST(CreateShortcut, WritesNothingForATargetItCannotWriteFaithfully) {
    std::string dir = FreshFolder("refused");
    std::string at = dir + "/entry.desktop";
    // A lone byte E9 is "é" in Latin-1 but not valid UTF-8.
    std::string latin1 = dir + "/caf\xe9.desktop";
    struct Case {
        const char* why;
        const char* target;
        const char* shortcut;
    } cases[] = {
        {"no target", nullptr, at.c_str()},
        {"empty target", "", at.c_str()},
        {"relative target, found through PATH", "bin/TavroHelper", at.c_str()},
        {"not UTF-8", "/opt/\xff\xfe/TavroHelper", at.c_str()},
        {"control character", "/opt/a\nb/TavroHelper", at.c_str()},
        {"no shortcut path", "/opt/TavroHelper", nullptr},
        {"empty shortcut path", "/opt/TavroHelper", ""},
        {"shortcut path not UTF-8, would be saved under another name", "/opt/TavroHelper", latin1.c_str()},
    };
    for (const Case& c : cases) {
        // CreateShortcut gives 1 for a written entry and 0 for none, the reverse of
        // AddStartupShortcut, where 0 is success.
        EXPECT_EQ(CreateShortcut(c.target, c.shortcut), 0) << c.why;
        // The empty folder rules out a leftover temporary file as well as the entry.
        EXPECT_TRUE(fs::is_empty(dir)) << c.why;
    }
    // One slash and 1023 letters make 1024 characters, one more than fits beside a terminator in a
    // buffer of 1024.
    std::string longTarget = "/" + std::string(1023, 'a');
    EXPECT_EQ(CreateShortcut(longTarget.c_str(), at.c_str()), 0) << "1024 wide characters";
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST(CreateShortcut, WritesExactlyTheEntryReadableByAllWhateverTheUmask) {
    std::string dir = FreshFolder("bytes");
    std::string at = dir + "/TavroHelper.desktop";
    WriteFile(at, "old");
    ::chmod(at.c_str(), 0600);
    // Under this umask a newly created file would lose its group and other bits, and the old file
    // has mode 0600. Mode 0644 can therefore come only from setting it explicitly.
    const mode_t saved = ::umask(077);
    const int rc = CreateShortcut("/opt/my apps/TavroHelper", at.c_str());
    ::umask(saved);
    // Checked after the umask is restored, because a failed ASSERT leaves the function and the
    // umask belongs to the whole process.
    ASSERT_EQ(rc, 1);
    EXPECT_EQ(ReadFile(at), AutostartEntryText("/opt/my apps/TavroHelper"));
    struct stat st {};
    ASSERT_EQ(::stat(at.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"TavroHelper.desktop"}) << "no temporary file is left";
}

TEST(CreateShortcut, MakesMissingFoldersAndReportsAWriteThatFailed) {
    std::string dir = FreshFolder("made");
    std::string nested = dir + "/a/b/entry.desktop";
    EXPECT_EQ(CreateShortcut("/opt/TavroHelper", nested.c_str()), 1);
    EXPECT_TRUE(FileExists(nested));

    // A file where the folder should be: nothing can be written, and that is said.
    WriteFile(dir + "/blocked", "");
    std::string blocked = dir + "/blocked/entry.desktop";
    EXPECT_EQ(CreateShortcut("/opt/TavroHelper", blocked.c_str()), 0);
}
