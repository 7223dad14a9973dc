// SPDX-License-Identifier: MIT
// Desktop entries: the quoting of Exec, the validator, a real launcher, and the
// launcher entry installed from the one shipped beside the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "env/desktop_entry.h"
#include "env/launcher_entry.h"
#include "env/module_paths.h"
#include "test_process.h"

namespace fs = std::filesystem;

namespace {

// In the raw literals the outer double quotes belong to the expected value. A quote in the path
// becomes \" by the first step and \\" by the second; a single backslash becomes two and then
// four.
struct ExecCase {
    std::string program;
    std::string exec;  // as it stands in the file
};

// Inside the quotes '"', '`', '$' and '\' take a backslash; then the whole value is
// escaped as a string, which doubles every backslash. '%' is doubled everywhere.
const ExecCase kExecCases[] = {
    {"/opt/tavro/TavroHelper", R"("/opt/tavro/TavroHelper")"},
    {"/opt/my apps/TavroHelper", R"("/opt/my apps/TavroHelper")"},
    {"/opt/say \"hi\"/TavroHelper", R"("/opt/say \\"hi\\"/TavroHelper")"},
    {"/opt/it's/TavroHelper", R"("/opt/it's/TavroHelper")"},
    {"/opt/$HOME/TavroHelper", R"("/opt/\\$HOME/TavroHelper")"},
    {"/opt/back\\slash/TavroHelper", R"("/opt/back\\\\slash/TavroHelper")"},
    {"/opt/`id`/TavroHelper", R"("/opt/\\`id\\`/TavroHelper")"},
    {"/opt/100%/TavroHelper", R"("/opt/100%%/TavroHelper")"},
    {"/opt/%f %U/TavroHelper", R"("/opt/%%f %%U/TavroHelper")"},
    {"/opt/a;b|c&d<e>*?#~(f)/TavroHelper", R"("/opt/a;b|c&d<e>*?#~(f)/TavroHelper")"},
    {"/opt/云朵/TavroHelper", "\"/opt/云朵/TavroHelper\""},
};

// An empty result means accepted without remarks: the validator's output is returned even when it
// exits with 0, so a mere warning fails the comparison too. A command that gave no exit status
// shows up as "none".
std::string Validate(const std::string& file) {
    CommandResult r = RunCommand({"desktop-file-validate", file});
    return r.status == 0 ? r.output : "status " + (r.status ? std::to_string(*r.status) : "none") + ": " + r.output;
}

}  // namespace

TEST(ExecValue, QuotesAndEscapesThePath) {
    for (const ExecCase& c : kExecCases) EXPECT_EQ(ExecValueFor(c.program), c.exec) << c.program;
}

TEST(ExecValue, RefusesWhatADesktopEntryCannotHold) {
    // Two paths are not valid UTF-8 (0xff never occurs in it, and 0xc3 needs a following byte);
    // the others hold control characters: newline, tab and DEL. They must be refused rather than
    // altered, since an altered path would name another program.
    for (const char* program : {"/opt/\xff/TavroHelper", "/opt/a\nb/TavroHelper", "/opt/a\tb/TavroHelper",
                                "/opt/a\x7f/TavroHelper", "/opt/\xc3/TavroHelper"}) {
        EXPECT_EQ(ExecValueFor(program), std::nullopt) << program;
        EXPECT_EQ(AutostartEntryText(program), std::nullopt) << program;
    }
}

TEST(AutostartEntry, PassesTheValidatorForEveryOddPath) {
    std::string dir = FreshFolder("validate");
    for (const ExecCase& c : kExecCases) {
        std::string file = dir + "/TavroHelper.desktop";
        // Each round writes over the same file, so this also covers replacing an existing entry. 1
        // is the success value.
        ASSERT_EQ(CreateShortcut(c.program.c_str(), file.c_str()), 1) << c.program;
        EXPECT_EQ(Validate(file), "") << c.program << "\n" << ReadFile(file);
    }
}

// The proof that quoting is right: a real launcher (GLib's, as GNOME's autostart
// uses) starts exactly the program at the odd path, without arguments.
TEST(AutostartEntry, ARealLauncherStartsTheProgramAtAnOddPath) {
    if (!HaveCommand("gio")) GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
    // GLib looks for the program before it turns "%%" into "%", so '%' is left to the validator.
    const char* folders[] = {"my apps", "say \"hi\"", "it's", "$HOME", "back\\slash", "`id`", "a;b|c&d", "云朵"};
    std::string root = FreshFolder("launch");
    for (const char* folder : folders) {
        std::string dir = root + "/" + folder;
        fs::create_directories(dir);
        std::string program = dir + "/prog";
        std::string ran = dir + "/ran";
        WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$#\" > \"${0%/*}/ran\"\n");
        // The file needs the execute bit, or the launcher would not start it.
        fs::permissions(program, fs::perms::owner_all);
        std::string entry = root + "/entry.desktop";
        ASSERT_EQ(CreateShortcut(program.c_str(), entry.c_str()), 1) << folder;

        CommandResult launch = RunCommand({"gio", "launch", entry});
        ASSERT_EQ(launch.status, 0) << folder << ": " << launch.output << "\n" << ReadFile(entry);
        // The launcher may return before the program has written anything, so the file is polled.
        // The size test comes first because back() must not be called on an empty string.
        ASSERT_TRUE(WaitUntil([&] { return ReadFile(ran).size() > 0 && ReadFile(ran).back() == '\n'; }))
            << folder << ": the program never ran";
        // A wrongly quoted path would show here as a different first line, or as a count other
        // than 0 if it had been split into arguments.
        EXPECT_EQ(ReadFile(ran), program + "\n0\n") << folder;
    }
}

// The sample sets several traps: a comment containing "Exec=", blanks around the equals sign, an
// old argument that has to go, and a second group with its own Exec. Exec receives the quoted form
// while TryExec takes the plain path, because only Exec is parsed as a command line.
TEST(EntryStarting, SetsExecAndTryExecOfTheMainGroupOnly) {
    const std::string shipped =
        "# comment Exec=x\n"
        "[Desktop Entry]\n"
        "Name=TavroHelper\n"
        "Exec = TavroHelper --old\n"
        "TryExec=TavroHelper\n"
        "Terminal=false\n"
        "[Desktop Action other]\n"
        "Exec=other\n";
    EXPECT_EQ(EntryStarting(shipped, "/opt/my apps/TavroHelper"),
              "# comment Exec=x\n"
              "[Desktop Entry]\n"
              "Name=TavroHelper\n"
              "Exec=\"/opt/my apps/TavroHelper\"\n"
              "TryExec=/opt/my apps/TavroHelper\n"
              "Terminal=false\n"
              "[Desktop Action other]\n"
              "Exec=other\n");

    // An entry without Exec gets one, right under its group's name.
    EXPECT_EQ(EntryStarting("[Desktop Entry]\nName=T", "/opt/T"), "[Desktop Entry]\nExec=\"/opt/T\"\nName=T\n");
    // Keys outside a [Desktop Entry] group do not make an entry, so there is no place to put Exec
    // and nothing is returned.
    EXPECT_EQ(EntryStarting("Name=T\nExec=T\n", "/opt/T"), std::nullopt) << "no desktop entry";
    // A path that ExecValueFor() refuses makes the whole rewrite fail instead of keeping the old
    // Exec.
    EXPECT_EQ(EntryStarting("[Desktop Entry]\nExec=T\n", "/opt/\xff"), std::nullopt);
}

TEST(LauncherEntry, InstallsTheShippedEntryStartingThisProgram) {
    std::string installed = platform::DataHome() + "/applications/io.github.tavro.TavroHelper.desktop";
    ASSERT_EQ(InstalledLauncherEntryPath(), installed);
    EXPECT_EQ(ShippedLauncherEntryPath(), std::string(GetModuleDir()) + "skin/TavroHelper.desktop");
    // The target folder is removed so that the installation has to create it.
    fs::remove_all(platform::DataHome() + "/applications");

    // Blank, quotes and dollar sign in one path: the installed Exec must show the same double
    // escaping as the cases above.
    const std::string program = "/opt/my \"apps\"/$TavroHelper";
    ASSERT_TRUE(InstallLauncherEntry(TAVRO_SHIPPED_LAUNCHER_ENTRY, program, installed));
    std::string entry = ReadFile(installed);
    EXPECT_NE(entry.find(R"(Exec="/opt/my \\"apps\\"/\\$TavroHelper")"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Comment[zh_CN]="), std::string::npos) << "the rest is kept";
    EXPECT_EQ(Validate(installed), "") << entry;

    // Started again from elsewhere: the entry follows the program.
    ASSERT_TRUE(InstallLauncherEntry(TAVRO_SHIPPED_LAUNCHER_ENTRY, "/usr/bin/TavroHelper", installed));
    // The newlines on both sides pin the complete line, so neither a TryExec line nor leftovers of
    // the longer earlier path can match.
    EXPECT_NE(ReadFile(installed).find("\nExec=\"/usr/bin/TavroHelper\"\n"), std::string::npos);
}

TEST(LauncherEntry, NothingIsInstalledWithoutAShippedEntry) {
    std::string installed = FreshFolder("no-shipped") + "/applications/TavroHelper.desktop";
    // The shipped file is absent from its fresh folder. The call must report failure and must not
    // leave an empty or partial entry at the target.
    EXPECT_FALSE(InstallLauncherEntry(FreshFolder("empty-skin") + "/TavroHelper.desktop", "/opt/T", installed));
    EXPECT_FALSE(FileExists(installed));
}

TEST(LauncherEntry, RemovingSucceedsWhetherOrNotTheEntryIsThere) {
    std::string dir = FreshFolder("remove");
    std::string installed = dir + "/TavroHelper.desktop";
    WriteFile(installed, "[Desktop Entry]\n");
    WriteFile(dir + "/other.desktop", "[Desktop Entry]\n");
    EXPECT_TRUE(RemoveLauncherEntry(installed));
    EXPECT_FALSE(FileExists(installed));
    // The second removal finds no file, and that counts as success: what matters is that the entry
    // is gone. The neighbouring entry must survive both calls.
    EXPECT_TRUE(RemoveLauncherEntry(installed));
    EXPECT_TRUE(FileExists(dir + "/other.desktop"));
}

// Earlier versions installed "TavroHelper.desktop": beside the entry under the
// application id it would show the helper twice in the menu.
TEST(LauncherEntry, TheEntryOfTheEarlierNameGoesOnInstallAndOnRemove) {
    std::string dir = FreshFolder("legacy");
    std::string installed = dir + "/io.github.tavro.TavroHelper.desktop";
    std::string legacy = dir + "/TavroHelper.desktop";
    // The first round installs into an empty place; the second finds the entry already as it
    // should be. Even when there is nothing to rewrite, the old file has to go, so its removal
    // cannot hang on the entry having changed.
    for (bool upToDate : {false, true}) {
        WriteFile(legacy, "[Desktop Entry]\n");
        ASSERT_TRUE(InstallLauncherEntry(TAVRO_SHIPPED_LAUNCHER_ENTRY, "/opt/T", installed));
        EXPECT_TRUE(FileExists(installed));
        EXPECT_FALSE(FileExists(legacy)) << "entry already up to date: " << upToDate;
    }
    // The old file is put back because the last installation deleted it; removal has to clear both
    // names by itself.
    WriteFile(legacy, "[Desktop Entry]\n");
    EXPECT_TRUE(RemoveLauncherEntry(installed));
    EXPECT_FALSE(FileExists(installed));
    EXPECT_FALSE(FileExists(legacy));
}
