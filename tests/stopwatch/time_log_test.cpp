// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "stopwatch/lap_log.h"
#include "stopwatch/time_log.h"
#include "tests/support/file_text.h"

namespace fs = std::filesystem;

namespace {

// The messages of a log's lines, each checked for its stamp and its CR LF.
std::vector<std::string> MessagesOf(const std::string& content) {
    const std::string stamp = "0000/00/00 00:00:00-0000\t";  // '0': any digit
    std::vector<std::string> messages;
    for (std::size_t start = 0; start < content.size();) {
        const std::size_t end = content.find("\r\n", start);
        std::string line = content.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? content.size() : end + 2;
        bool stamped = line.size() >= stamp.size() && end != std::string::npos;
        for (std::size_t i = 0; stamped && i < stamp.size(); ++i)
            stamped = stamp[i] == '0' ? std::isdigit(static_cast<unsigned char>(line[i])) != 0 : line[i] == stamp[i];
        messages.push_back(stamped ? line.substr(stamp.size()) : "<bad line> " + line);
    }
    return messages;
}

// A fresh folder per test, removed afterwards.
class LapsaTimeLog : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lapsa-log-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        fs::permissions(m_dir, fs::perms::owner_all);
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
};

std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(LapsaTimeLogLine, StampTickAndMessage) {
    struct Case {
        std::tm local;
        uint32_t tick;
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        {LocalTime(2016, 5, 4, 13, 7, 42), 12'340'815, "last time is 00:03:12 ",
         "2016/05/04 13:07:42-0815\tlast time is 00:03:12 \r\n"},
        {LocalTime(2000, 1, 1, 0, 0, 0), 7, "", "2000/01/01 00:00:00-0007\t\r\n"},
        {LocalTime(2038, 12, 31, 23, 59, 59), UINT32_MAX, "x", "2038/12/31 23:59:59-7295\tx\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(lapsa::TimeLogLine(c.local, c.tick, c.message), c.expected);
    }
}

TEST(LapsaTimeLogLine, MessageIsFormattedAndAnOverlongOneCut) {
    EXPECT_EQ(lapsa::FormatLogMessage("last time is %s", "00:00:59 "), "last time is 00:00:59 ");
    const std::string huge(20'000, 'x');
    const std::string message = lapsa::FormatLogMessage("%s", huge.c_str());
    EXPECT_EQ(message, huge.substr(0, lapsa::kLogMessageBufferSize - 1));
    // The line around it stays whole, whatever the message's length.
    const std::string line = lapsa::TimeLogLine(LocalTime(2016, 5, 4, 13, 7, 42), 0, message);
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
}

// The opening rule: the first line of a run truncates, later ones append, and a
// failed first attempt still counts as the start of the log.
TEST_F(LapsaTimeLog, FirstLineTruncatesLaterLinesAppendFailuresStillStartTheLog) {
    struct Case {
        const char* what;
        bool startedBefore;
        const char* existing;  // nullptr: no file; "<dir>": a folder in the file's place
        bool written;
        const char* after;
    };
    const Case cases[] = {
        {"first line over an earlier run", false, "old\r\n", true, "new\r\n"},
        {"later line", true, "old\r\n", true, "old\r\nnew\r\n"},
        {"first line, no file", false, nullptr, true, "new\r\n"},
        {"later line, file gone", true, nullptr, true, "new\r\n"},
        {"first line, cannot open", false, "<dir>", false, nullptr},
        {"later line, cannot open", true, "<dir>", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = m_dir / "time.txt";
        fs::remove_all(path);
        if (c.existing && std::string(c.existing) == "<dir>")
            fs::create_directory(path);
        else if (c.existing)
            WriteFile(path, c.existing);

        bool started = c.startedBefore;
        EXPECT_EQ(lapsa::AppendTimeLogLine(path.string(), "new\r\n", started), c.written);
        EXPECT_TRUE(started);
        if (c.after)
            EXPECT_EQ(ReadFile(path), c.after);
        else
            EXPECT_TRUE(fs::is_directory(path));
    }
}

// A name left in the log's place that leads to another of the user's files: the log
// becomes a file of its own and the other file keeps every byte.
TEST_F(LapsaTimeLog, ALinkInTheLogsPlaceIsReplacedAndItsTargetKept) {
    const fs::path path = m_dir / "time.txt", other = m_dir / "precious", missing = m_dir / "missing";
    struct Case {
        const char* what;
        bool startedBefore;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"symbolic link, first line", false, [&] { fs::create_symlink(other, path); }},
        {"symbolic link, later line", true, [&] { fs::create_symlink(other, path); }},
        {"hard link, first line", false, [&] { fs::create_hard_link(other, path); }},
        {"hard link, later line", true, [&] { fs::create_hard_link(other, path); }},
        {"dangling link", false, [&] { fs::create_symlink(missing, path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(path);
        WriteFile(other, "precious\n");
        c.make();
        bool started = c.startedBefore;
        EXPECT_TRUE(lapsa::AppendTimeLogLine(path.string(), "new\r\n", started));
        EXPECT_EQ(ReadFile(other), "precious\n");
        EXPECT_FALSE(fs::exists(missing));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(ReadFile(path), "new\r\n");
    }
}

// A pipe in the log's place, with or without a reader, neither blocks nor takes the line.
TEST_F(LapsaTimeLog, APipeInTheLogsPlaceDropsTheLineWithoutWaiting) {
    const fs::path path = m_dir / "time.txt";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    bool started = false;
    EXPECT_FALSE(lapsa::AppendTimeLogLine(path.string(), "new\r\n", started));
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_FALSE(lapsa::AppendTimeLogLine(path.string(), "new\r\n", started));
    char buffer[8];
    EXPECT_LE(::read(reader, buffer, sizeof buffer), 0);
    ::close(reader);
    EXPECT_EQ(fs::status(path).type(), fs::file_type::fifo);
}

TEST_F(LapsaTimeLog, ReadOnlyFolderDropsTheLineAndStartsTheLog) {
    fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);
    if (access(m_dir.c_str(), W_OK) == 0) GTEST_SKIP() << "this user writes into read-only folders (root)";
    bool started = false;
    EXPECT_FALSE(lapsa::AppendTimeLogLine((m_dir / "time.txt").string(), "new\r\n", started));
    EXPECT_TRUE(started);
    EXPECT_FALSE(fs::exists(m_dir / "time.txt"));
}

// The one test of the process-wide log: its state lives as long as the process.
TEST_F(LapsaTimeLog, ResetsOfOneRunReplaceAnEarlierRunThenAppend) {
    const fs::path before = fs::current_path();
    fs::current_path(m_dir);
    WriteFile("time.txt", "2016/05/04 13:07:42-0815\tlast time is 00:03:12 \r\n");

    lapsa::LogFinishedLap(192'700);
    // A message that looks like a format must come out as it is.
    lapsa::WriteTimeLog("last time is %s", "%s%n%d");

    fs::current_path(before);
    const std::string content = ReadFile(m_dir / "time.txt");
    EXPECT_EQ(MessagesOf(content), (std::vector<std::string>{"last time is 00:03:12 ", "last time is %s%n%d"}))
        << content;
}

}  // namespace
