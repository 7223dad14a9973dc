// SPDX-License-Identifier: MIT
// The tool panel's plain logic: its button strip, where the stopwatch runs and how it
// is started.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "reminders/stopwatch_launch.h"
#include "reminders/tool_panel_layout.h"
#include "env/module_paths.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct StripCase {
    int width;
    int height;
    int buttonHeight;
};

class ToolPanelStrip : public testing::TestWithParam<StripCase> {};

TEST_P(ToolPanelStrip, StacksCloseTimeBizhiMoreAndLeavesTheRemainderEmpty) {
    const StripCase c = GetParam();
    const ToolPanelButtons b = LayOutToolPanel(c.width, c.height);
    const int h = c.buttonHeight;
    EXPECT_EQ(b.close, PixelRect::FromSize(0, 0, c.width, h));
    EXPECT_EQ(b.time, PixelRect::FromSize(0, h, c.width, h));
    EXPECT_EQ(b.bizhi, PixelRect::FromSize(0, 2 * h, c.width, h));
    EXPECT_EQ(b.more, PixelRect::FromSize(0, 3 * h, c.width, h));
    EXPECT_LE(b.more.bottom, c.height);
}

INSTANTIATE_TEST_SUITE_P(Heights, ToolPanelStrip,
                         testing::Values(StripCase{15, 60, 15},  // the panel's own size
                                         StripCase{15, 63, 15},  // 3 pixels left over at the bottom
                                         StripCase{20, 61, 15}, StripCase{15, 3, 0}));

std::string WritableDataFolder() { return std::string(std::getenv("XDG_DATA_HOME")) + "/tavro"; }

TEST(StopwatchWorkingDir, WritableProgramFolderIsKept) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    EXPECT_EQ(StopwatchWorkingDir(dir.path()), dir.path());
}

// An installed helper keeps its pictures under share/: its bin/ folder never gets the log.
TEST(StopwatchWorkingDir, InstalledHelperGivesTheDataFolderEvenWhenItsFolderIsWritable) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    EXPECT_EQ(StopwatchWorkingDir(dir.path(), false), WritableDataFolder());
}

TEST(StopwatchWorkingDir, ProgramFolderThatCannotTakeTheLogGivesTheDataFolder) {
    TempDir dir;
    const std::string file = dir.file("not-a-folder");
    std::ofstream(file) << "x";
    ::chmod(file.c_str(), 0600);
    for (const std::string& programDir : {dir.file("missing"), file}) {
        EXPECT_EQ(StopwatchWorkingDir(programDir), WritableDataFolder()) << programDir;
    }
}

TEST(StopwatchWorkingDir, ReadOnlyProgramFolderGivesTheDataFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind root";
    TempDir dir;
    const std::string installed = dir.file("bin");
    fs::create_directory(installed);
    ::chmod(installed.c_str(), 0555);
    EXPECT_EQ(StopwatchWorkingDir(installed), WritableDataFolder());
    ::chmod(installed.c_str(), 0755);
}

void WriteScript(const std::string& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    ::chmod(path.c_str(), 0755);
}

std::vector<std::string> WaitForLines(const std::string& path, size_t count) {
    for (int i = 0; i < 100; ++i) {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (lines.size() >= count) return lines;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

// A program whose path has blanks is started as that one program, with no arguments,
// in the helper's folder (here the test binary's, which is writable).
TEST(StartProcess, PathWithBlanksStartsThatProgramInTheHelpersFolder) {
    TempDir dir;
    const std::string report = dir.file("report");
    ::setenv("TAVRO_PROBE_REPORT", report.c_str(), 1);
    fs::create_directory(dir.file("with space"));
    const std::string program = dir.file("with space/probe prog");
    WriteScript(program,
                "{ pwd -P; printf '%s\\n' \"$0\" \"$#\"; } > \"$TAVRO_PROBE_REPORT.part\"\n"
                "mv \"$TAVRO_PROBE_REPORT.part\" \"$TAVRO_PROBE_REPORT\"\n");
    // What a command line split at the blank would start instead.
    WriteScript(dir.file("with"), "echo split > \"$TAVRO_PROBE_REPORT\"\n");

    EXPECT_TRUE(StartProcess(program));
    const std::vector<std::string> lines = WaitForLines(report, 3);
    ASSERT_EQ(lines.size(), 3u) << "the program did not report";
    EXPECT_EQ(lines[0], fs::canonical(GetModuleDir()).string());
    EXPECT_EQ(lines[1], program);
    EXPECT_EQ(lines[2], "0");
}

TEST(StartProcess, MissingProgramStillReportsSuccessAndEmptyPathDoesNot) {
    TempDir dir;
    EXPECT_TRUE(StartProcess(dir.file("no such program")));
    EXPECT_TRUE(StartProcess(dir.path()));  // a folder cannot be started either
    EXPECT_FALSE(StartProcess(""));
}

}  // namespace
