// SPDX-License-Identifier: MIT
// The real tavro binary: exit statuses, its one-line errors, its output for scripts.
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>
#include <sqlite3.h>

#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace {

// What one finished tavro run left behind. Tavro builds it by brace initialisation, so the order
// of the fields matters. A status of -1 means there was no normal exit, which no expected status
// equals.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Single quotes make the shell take each character literally. A quote inside the word closes the
// string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An empty word becomes
// '', so an empty argument still reaches tavro instead of vanishing from the command line.
std::string Quote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the binary through the shell, with its three streams tied to files in the test's own
// folder. GoogleTest builds a new fixture for each test, so each starts with an empty folder and
// no store.
class TavroCliTest : public ::testing::Test {
protected:
    // Runs tavro in UTC with `input` on its standard input.
    ToolRun Tavro(const std::vector<std::string>& args, const std::string& input = "") {
        // Written even when the input is empty, so a command that reads its standard input meets
        // the end of the file instead of waiting on the terminal.
        WriteFile(dir.file("stdin"), input);
        // The assignments before the program apply to this one command. UTC makes the times given
        // with --at equal the UTC seconds the tests compare with.
        std::string command = "TZ=UTC LC_ALL=" + language + " " + Quote(TAVRO_BINARY);
        for (const std::string& arg : args) command += " " + Quote(arg);
        command +=
            " <" + Quote(dir.file("stdin")) + " >" + Quote(dir.file("stdout")) + " 2>" + Quote(dir.file("stderr"));
        // std::system gives a wait status, not an exit code. If tavro dies by a signal, the result
        // is -1 or the shell's 128 plus the signal number, depending on whether the shell stayed
        // in between; neither can pass for 0, 1 or 2.
        const int wait = std::system(command.c_str());
        return {WIFEXITED(wait) ? WEXITSTATUS(wait) : -1, ReadFile(dir.file("stdout")), ReadFile(dir.file("stderr"))};
    }
    // The same on this test's store.
    ToolRun OnStore(std::vector<std::string> args, const std::string& input = "") {
        // The option goes in front because some tests pass "--", after which anything appended
        // would be taken as reminder text. db is read at each call, so a test can point it at
        // another store midway.
        args.insert(args.begin(), {"--db", db});
        return Tavro(args, input);
    }
    // Failures are recorded here but do not stop the caller: output that cannot be parsed may come
    // back as a null value, whose size is 0.
    Json::Value ListJson(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"list", "--json"};
        args.insert(args.end(), extra.begin(), extra.end());
        const ToolRun run = OnStore(args);
        EXPECT_EQ(run.status, 0) << run.err;
        Json::Value value;
        std::string errors;
        // newCharReader hands over ownership, hence the unique_ptr.
        std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        EXPECT_TRUE(reader->parse(run.out.data(), run.out.data() + run.out.size(), &value, &errors)) << errors;
        return value;
    }

    // Must stay declared before db, whose initialiser calls it.
    TempDir dir;
    std::string db = dir.file("notice.db");
    std::string language = "C";  // the interface language of the C locale is Chinese
};

// One line on stderr that names the cause, and nothing on stdout.
void ExpectOneLineError(const ToolRun& run, int status, const std::string& cause) {
    EXPECT_EQ(run.status, status) << run.err;
    EXPECT_EQ(run.out, "");
    // Needed before the next check: for an empty string size() - 1 wraps round to npos, which is
    // also what find returns, so silence would pass as one line.
    ASSERT_FALSE(run.err.empty());
    // The first line feed is also the last character, so there is exactly one line and it is
    // ended.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    // rfind with position 0 matches only at the very start.
    EXPECT_EQ(run.err.rfind("tavro: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(cause), std::string::npos) << run.err;
}

TEST_F(TavroCliTest, HelpAndVersion) {
    ToolRun help = Tavro({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: tavro"), std::string::npos);
    ToolRun version = Tavro({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("tavro ", 0), 0u);
}

TEST_F(TavroCliTest, BadUsageIsRefusedBeforeTheStoreIsTouched) {
    const struct {
        std::vector<std::string> args;
        const char* cause;
    } cases[] = {
        {{}, "no command given"},
        {{"frob"}, "unknown command 'frob'"},
        {{"list", "--frob"}, "unknown option --frob"},
        {{"add"}, "takes the reminder text"},
        {{"add", "a", "b"}, "takes the reminder text"},
        {{"list", "--at", "2030-01-01 10:00"}, "--at does not apply to 'list'"},
        {{"add", "x", "--every"}, "--every needs a value"},
        {{"add", "x", "--every", "7"}, "bad interval \"7\""},
        {{"add", "x", "--every", "5m"}, "bad interval"},
        {{"add", "x", "--at", "tomorrow"}, "bad date \"tomorrow\""},
        {{"add", "x", "--at", "\x1b]52;c;aGk=\x07"}, "bad date \"\\x1b]52;c;aGk=\\x07\""},
        {{"add", "x", "--repeat", "fortnightly"}, "bad repeat"},
        {{"list", "--repeat", "daily"}, "--repeat does not apply to 'list'"},
        {{"add", "x", "--at", "2030-02-29 10:00"}, "no such day"},
        {{"add", "x", "--at", "2030-01-01 24:00"}, "no such day or time"},
        {{"add", "x", "--at", "2030-01-01 10:00:00 "}, "bad date"},
        {{"add", "x", "--at", "2099-01-01 10:00"}, "can be due from"},
        {{"add", "caf\xe9"}, "not valid UTF-8"},
        {{"add", ""}, "text is empty"},
        {{"done", "abc"}, "bad reminder ID \"abc\""},
        {{"delete", "0"}, "bad reminder ID"},
        {{"edit", "1"}, "needs --text, --at, --every or --repeat"},
        {{"edit", "1", "--text", "\xc0\xaf"}, "not valid UTF-8"},
        {{"import"}, "takes a file"},
        {{"import", "missing.ics"}, "cannot read missing.ics"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        ExpectOneLineError(OnStore(c.args), 2, c.cause);
    }
    // SQLite would take an empty name for a private store that vanishes at the end.
    ExpectOneLineError(Tavro({"--db", "", "add", "x"}), 2, "--db needs a file name");
    // A refused calendar is found out before the store is opened.
    std::string deep = "BEGIN:VCALENDAR\n";
    for (int level = 0; level < 100; ++level) deep += "BEGIN:X-A\n";
    WriteFile(dir.file("deep.ics"), deep);
    ExpectOneLineError(OnStore({"import", dir.file("deep.ics")}), 2, "nested more than 64");
    EXPECT_FALSE(std::filesystem::exists(db));
}

TEST_F(TavroCliTest, ReadingAStoreThatDoesNotExistMakesNone) {
    EXPECT_EQ(OnStore({"list"}).status, 0);
    // A script still gets a valid, empty JSON array.
    EXPECT_EQ(OnStore({"list", "--json"}).out, "[]\n");
    EXPECT_EQ(OnStore({"export"}).status, 0);
    ExpectOneLineError(OnStore({"done", "1"}), 1, "no reminder with ID 1");
    ExpectOneLineError(OnStore({"edit", "1", "--text", "x"}), 1, "no reminder with ID 1");
    ExpectOneLineError(OnStore({"delete", "1"}), 1, "no reminder with ID 1");
    EXPECT_FALSE(std::filesystem::exists(db));
}

TEST_F(TavroCliTest, AnIdThatCannotBePrintedIsNotStored) {
    // Run directly, because Tavro sends standard output to a file, and here writing it must fail:
    // each write to /dev/full reports a full disk.
    const int wait = std::system(
        ("TZ=UTC " + Quote(TAVRO_BINARY) + " --db " + Quote(db) + " add lost >/dev/full 2>" + Quote(dir.file("stderr")))
            .c_str());
    EXPECT_EQ(WIFEXITED(wait) ? WEXITSTATUS(wait) : -1, 1);
    // Read before ListJson, whose own run overwrites the same stderr file.
    EXPECT_NE(ReadFile(dir.file("stderr")).find("No space left on device"), std::string::npos);
    // With --all, so a row left behind could not hide by being finished.
    EXPECT_EQ(ListJson({"--all"}).size(), 0u);
}

TEST_F(TavroCliTest, SeveralToolsMakingOneNewStoreAllSucceed) {
    // The race exists only while the store is being made, so each round takes a new file name;
    // repeating it gives a rare clash more chances to show.
    for (int round = 0; round < 15; ++round) {
        const std::string fresh = dir.file("race" + std::to_string(round) + ".db");
        std::string command;
        for (int i = 0; i < 3; ++i) {
            // Appended with >>, so the three processes and the later rounds do not wipe out each
            // other's errors.
            command += Quote(TAVRO_BINARY) + " --db " + Quote(fresh) + " add r" + std::to_string(i) +
                       " >/dev/null 2>>" + Quote(dir.file("race.err")) + " & ";
        }
        // A plain wait returns 0 whatever the background commands returned, so this only shows
        // that the shell ran. A failed add shows in the row count and in race.err.
        ASSERT_EQ(std::system((command + "wait").c_str()), 0);
        db = fresh;
        EXPECT_EQ(ListJson().size(), 3u) << ReadFile(dir.file("race.err"));
    }
    EXPECT_EQ(ReadFile(dir.file("race.err")), "");
}

TEST_F(TavroCliTest, AddListDoneEditDelete) {
    // The time given is the first pop-up itself.
    ToolRun add = OnStore({"add", "买牛奶 'and' \"eggs\"", "--at", "2030-01-02 10:00"});
    EXPECT_EQ(add.status, 0) << add.err;
    EXPECT_EQ(add.out, "1\n");
    EXPECT_EQ(OnStore({"add", "line\tone\nline two", "--at", "2030-01-02 10:00:30", "--every", "none"}).out, "2\n");
    // Without --at the due time depends on the clock, so the checks below leave this row's time
    // out.
    EXPECT_EQ(OnStore({"add", "--every", "60", "--", "-starts with a dash"}).out, "3\n");

    ToolRun list = OnStore({"list"});
    EXPECT_EQ(list.status, 0);
    // Compares the output up to the start of row 3. Were that row missing, npos + 1 would be 0 and
    // the comparison with an empty string would fail.
    EXPECT_EQ(list.out.substr(0, list.out.rfind("\n3\t") + 1),
              "1\t2030-01-02 10:00:00\t5分钟\t买牛奶 'and' \"eggs\"\n"
              "2\t2030-01-02 10:00:30\t不提醒\tline\\tone\\nline two\n");

    Json::Value all = ListJson();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]["id"].asInt64(), 1);
    EXPECT_EQ(all[0]["due"].asString(), "2030-01-02T10:00:00+00:00");
    EXPECT_EQ(all[0]["due_epoch"].asInt(), 1893578400);
    EXPECT_EQ(all[0]["interval"].asInt(), 300);
    EXPECT_EQ(all[1]["text"].asString(), "line\tone\nline two");
    EXPECT_EQ(all[2]["text"].asString(), "-starts with a dash");
    EXPECT_EQ(all[2]["interval"].asInt(), 3600);
    EXPECT_FALSE(all[0]["finished"].asBool());

    // Finishing keeps the row but takes it off the plain list, leaving 2 of 3; --all still shows
    // it, with "done" in the interval column.
    EXPECT_EQ(OnStore({"done", "1"}).status, 0);
    EXPECT_EQ(ListJson().size(), 2u);
    Json::Value withDone = ListJson({"--all"});
    ASSERT_EQ(withDone.size(), 3u);
    EXPECT_TRUE(withDone[0]["finished"].asBool());
    EXPECT_NE(OnStore({"list", "--all"}).out.find("\tdone\t买牛奶"), std::string::npos);

    // --at is the next due time exactly, as a changed picker in the dialog.
    EXPECT_EQ(OnStore({"edit", "2", "--text", "新的", "--every", "15", "--at", "2031-05-06 07:08:09"}).status, 0);
    // Index 0 is now reminder 2, since the finished reminder 1 is no longer listed. The 15 given
    // in minutes comes back as 900 seconds.
    Json::Value edited = ListJson()[0];
    EXPECT_EQ(edited["text"].asString(), "新的");
    EXPECT_EQ(edited["interval"].asInt(), 900);
    EXPECT_EQ(edited["due"].asString(), "2031-05-06T07:08:09+00:00");

    EXPECT_EQ(OnStore({"delete", "2"}).status, 0);
    ExpectOneLineError(OnStore({"delete", "2"}), 1, "no reminder with ID 2");
    ExpectOneLineError(OnStore({"done", "99"}), 1, "no reminder with ID 99");
    ExpectOneLineError(OnStore({"edit", "99", "--every", "none"}), 1, "no reminder with ID 99");
    // Reminders 1 and 3 are left: one delete worked, and the refused commands changed no count.
    EXPECT_EQ(ListJson({"--all"}).size(), 2u);
}

// A time that has passed is kept as given, and said: the helper raises it at once. One that
// never pops up, or a repeat that moves on to its next occurrence, needs no word.
TEST_F(TavroCliTest, APastTimeIsSaidAndKept) {
    const ToolRun past = OnStore({"add", "交报告", "--at", "2020-01-01 10:00"});
    EXPECT_EQ(past.status, 0);
    EXPECT_EQ(past.out, "1\n");
    EXPECT_EQ(past.err, "tavro: warning: 2020-01-01 10:00:00 has passed: reminder 1 comes up at once\n");
    EXPECT_EQ(ListJson()[0]["due"].asString(), "2020-01-01T10:00:00+00:00");
    for (const std::vector<std::string>& quiet :
         std::vector<std::vector<std::string>>{{"add", "只列出", "--at", "2020-01-01 10:00", "--every", "none"},
                                               {"add", "每周", "--at", "2020-01-01 10:00", "--repeat", "weekly"},
                                               {"edit", "1", "--text", "交报告！"}}) {
        const ToolRun run = OnStore(quiet);
        EXPECT_EQ(run.status, 0) << quiet[1];
        EXPECT_EQ(run.err, "") << quiet[1];
    }
    EXPECT_GT(ListJson()[2]["due_epoch"].asInt64(), std::time(nullptr));
    const ToolRun edit = OnStore({"edit", "1", "--at", "2020-02-01 10:00"});
    EXPECT_EQ(edit.status, 0);
    EXPECT_NE(edit.err.find("reminder 1 comes up at once"), std::string::npos) << edit.err;
}

// Putting a reminder off, as the notification's "later" does, in every form of WHEN; a
// finished one comes back; bad usage changes nothing.
TEST_F(TavroCliTest, SnoozePutsAReminderOff) {
    ASSERT_EQ(OnStore({"add", "喝水", "--at", "2030-01-02 10:00", "--every", "15"}).status, 0);
    const auto due = [&] { return ListJson({"--all"})[0]["due_epoch"].asInt64(); };
    const auto now = [] { return static_cast<int64_t>(std::time(nullptr)); };
    const struct {
        std::vector<std::string> when;
        int64_t fromNow;
    } delays[] = {{{"10m"}, 600}, {{"1h"}, 3600}, {{"2d"}, 2 * 86400}, {{"+30m"}, 1800}};
    for (const auto& d : delays) {
        std::vector<std::string> args = {"snooze", "1"};
        args.insert(args.end(), d.when.begin(), d.when.end());
        const int64_t before = now();
        const ToolRun run = OnStore(args);
        EXPECT_EQ(run.status, 0) << d.when[0] << ": " << run.err;
        EXPECT_GE(due(), before + d.fromNow) << d.when[0];
        EXPECT_LE(due(), now() + d.fromNow) << d.when[0];
    }
    // Tomorrow at 9:00 (UTC here), as one word, two words, or the later choice's own word.
    const int64_t tomorrowNine = (now() / 86400 + 1) * 86400 + 9 * 3600;
    for (const std::vector<std::string>& when : std::vector<std::vector<std::string>>{
             {"tomorrow 9:00"}, {"tomorrow", "9:00"}, {"明天", "09:00"}, {"tomorrow-9"}}) {
        std::vector<std::string> args = {"snooze", "1"};
        args.insert(args.end(), when.begin(), when.end());
        EXPECT_EQ(OnStore(args).status, 0) << when[0];
        EXPECT_EQ(due(), tomorrowNine) << when[0];
    }
    EXPECT_EQ(OnStore({"snooze", "1", "2031-05-06", "07:08"}).status, 0);
    EXPECT_EQ(ListJson()[0]["due"].asString(), "2031-05-06T07:08:00+00:00");
    EXPECT_EQ(ListJson()[0]["interval"].asInt(), 900);
    EXPECT_EQ(ListJson()[0]["text"].asString(), "喝水");

    ASSERT_EQ(OnStore({"done", "1"}).status, 0);
    EXPECT_EQ(ListJson().size(), 0u);
    EXPECT_EQ(OnStore({"snooze", "1", "1h"}).status, 0);
    ASSERT_EQ(ListJson().size(), 1u);

    const int64_t kept = due();
    ExpectOneLineError(OnStore({"snooze", "1", "soon"}), 2, "bad date");
    ExpectOneLineError(OnStore({"snooze", "1"}), 2, "'snooze' takes a reminder ID and a time");
    ExpectOneLineError(OnStore({"snooze", "x", "1h"}), 2, "x");
    ExpectOneLineError(OnStore({"snooze", "9", "1h"}), 1, "no reminder with ID 9");
    EXPECT_EQ(due(), kept);
}

TEST_F(TavroCliTest, ListShowsTextSafelyInTheInterfaceLanguage) {
    // The add is accepted with its control characters and a right-to-left override (U+202E); it is
    // the list that writes them as escapes, so they cannot act on the terminal.
    ASSERT_EQ(
        OnStore({"add", "\x1b]52;c;aGk=\x07\x1b[8mhidden\xe2\x80\xae", "--at", "2030-01-02 10:00", "--every", "15"})
            .status,
        0);
    ASSERT_EQ(OnStore({"add", "daily", "--at", "2030-01-02 09:00", "--repeat", "daily", "--every", "none"}).status, 0);
    // Switched only after both adds: the same rows now show "15 min" and "none", so the interval
    // is worded when it is listed. The rule adds a fifth column only for the repeating reminder.
    language = "en_US.UTF-8";
    EXPECT_EQ(OnStore({"list"}).out,
              "1\t2030-01-02 10:00:00\t15 min\t\\x1b]52;c;aGk=\\x07\\x1b[8mhidden\\u{202e}\n"
              "2\t2030-01-02 09:00:00\tnone\tdaily\tFREQ=DAILY\n");
    EXPECT_EQ(ListJson()[1]["repeat"].asString(), "FREQ=DAILY");

    // Finishing a repeating reminder moves it to its next occurrence.
    ASSERT_EQ(OnStore({"done", "2"}).status, 0);
    // Finished ahead of its due time, it still moves on by one occurrence, from 2 to 3 January,
    // and stays pending.
    const Json::Value moved = ListJson()[1];
    EXPECT_FALSE(moved["finished"].asBool());
    EXPECT_EQ(moved["due"].asString(), "2030-01-03T09:00:00+00:00");

    // A store with text that is not UTF-8 (written by another program) exports valid text.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    // Written through SQLite because tavro's own add refuses such text. After "caf" come 0xE9,
    // which starts a UTF-8 sequence that never continues, and the control character 0x02; the
    // export puts one replacement character (U+FFFD) for each.
    ASSERT_EQ(sqlite3_exec(raw, "UPDATE INFO SET noticeContent = CAST(X'636166E902' AS TEXT) WHERE ID = 1;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    const ToolRun exported = OnStore({"export"});
    EXPECT_EQ(exported.status, 0);
    EXPECT_NE(exported.out.find("SUMMARY:caf\xef\xbf\xbd\xef\xbf\xbd\r\n"), std::string::npos);
    // The damage is a warning on stderr and the status stays 0, so standard output holds a usable
    // calendar.
    EXPECT_NE(exported.err.find("warning: reminder 1"), std::string::npos) << exported.err;
    const ToolRun json = OnStore({"list", "--json"});
    EXPECT_NE(json.out.find("caf\xef\xbf\xbd"), std::string::npos);
    EXPECT_NE(json.err.find("not valid UTF-8"), std::string::npos);
}

// A repeat with an end (COUNT, UNTIL) and an interval is listed with its rule, and finishing
// it after its last occurrence finishes it; the quick add's repeat words work here too.
TEST_F(TavroCliTest, ARepeatWithAnEndEndsThere) {
    ASSERT_EQ(OnStore({"add", "两次", "--at", "2030-01-02 09:00", "--repeat", "FREQ=DAILY;INTERVAL=2;COUNT=2"}).status,
              0);
    ASSERT_EQ(OnStore({"add", "周报", "--at", "2030-01-04 17:30", "--repeat", "每周"}).status, 0);
    const std::string listed = OnStore({"list"}).out;
    EXPECT_NE(listed.find("\t两次\tFREQ=DAILY;COUNT=2;INTERVAL=2\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("\t周报\tFREQ=WEEKLY\n"), std::string::npos) << listed;
    ASSERT_EQ(OnStore({"done", "1"}).status, 0);
    EXPECT_EQ(ListJson()[0]["due"].asString(), "2030-01-04T09:00:00+00:00");
    ASSERT_EQ(OnStore({"done", "1"}).status, 0);
    EXPECT_TRUE(ListJson({"--all"})[0]["finished"].asBool());
}

TEST_F(TavroCliTest, StoreFailuresAreExitStatusOne) {
    // The file exists but lacks SQLite's header, so it must be refused rather than taken for a new
    // store.
    WriteFile(dir.file("not-a-db"), std::string(4096, 'x'));
    ExpectOneLineError(Tavro({"--db", dir.file("missing/notice.db"), "add", "x"}), 1, "No such file or directory");
    ExpectOneLineError(Tavro({"--db", dir.file("not-a-db"), "list"}), 1, "not a database");

    // Another program holds the store's write lock for longer than tavro waits.
    ASSERT_EQ(OnStore({"add", "first"}).status, 0);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &holder), SQLITE_OK);
    // The holder is a connection in this process, while tavro is another process that meets the
    // lock on the file.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    ExpectOneLineError(OnStore({"add", "second"}), 1, "locked");
    // The lock is given up before the list runs. The count of 1 then shows that the refused add
    // left no row.
    sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(ListJson().size(), 1u);
}

TEST_F(TavroCliTest, ExportAndImportFilesAndStreams) {
    // This one keeps the default interval and will pop up; the second has none and is only listed.
    // The import summary below counts one of each.
    ASSERT_EQ(OnStore({"add", "导出", "--at", "2030-01-02 10:00"}).status, 0);
    ASSERT_EQ(OnStore({"add", "second", "--every", "none"}).status, 0);

    ToolRun toStdout = OnStore({"export"});
    EXPECT_EQ(toStdout.status, 0);
    // With no file name, the calendar itself is the output, starting at the first byte, so it can
    // be piped.
    EXPECT_EQ(toStdout.out.rfind("BEGIN:VCALENDAR\r\n", 0), 0u);
    EXPECT_NE(toStdout.out.find("SUMMARY:导出"), std::string::npos);

    const std::string file = dir.file("out.ics");
    ToolRun toFile = OnStore({"export", file});
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "exported 2 reminders to " + file + "\n");

    const std::string copy = dir.file("copy.db");
    ToolRun first = Tavro({"--db", copy, "import", file});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out,
              "imported 2 reminders (2 added, 0 updated, 0 unchanged): 1 will pop up, 1 listed only, 0 finished\n");
    // "-" reads the calendar from standard input. The items match those of the first import, so
    // both count as unchanged, and unchanged items are part of the 2 imported.
    ToolRun again = Tavro({"--db", copy, "import", "-"}, ReadFile(file));
    EXPECT_EQ(again.out,
              "imported 2 reminders (0 added, 0 updated, 2 unchanged): 1 will pop up, 1 listed only, 0 finished\n");

    // A failed write says so, and the earlier file stays whole.
    ExpectOneLineError(OnStore({"export", "/dev/full"}), 1, "No space left on device");
    ExpectOneLineError(OnStore({"export", dir.file("missing/out.ics")}), 1, "cannot write");
    EXPECT_EQ(ReadFile(file).substr(0, 15), "BEGIN:VCALENDAR");

    // A malformed file: its line and reason, and nothing imported.
    WriteFile(dir.file("bad.ics"), "BEGIN:VCALENDAR\nBEGIN:VTODO\nSUMMARY:x\nDUE:never\nEND:VTODO\nEND:VCALENDAR\n");
    // DUE is the fourth line of the file. The complaint carries that line, and the count after it
    // shows that the item was not stored.
    ExpectOneLineError(OnStore({"import", dir.file("bad.ics")}), 2, "bad.ics:4: ");
    EXPECT_EQ(ListJson().size(), 2u);
}

// Every table of a store, its definition and its rows, as text.
std::string StoreContents(const std::string& path) {
    sqlite3* db = nullptr;
    std::string all;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return "<cannot open>";
    std::vector<std::pair<std::string, std::string>> tables;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master ORDER BY name;", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        tables.emplace_back(name ? name : "", sql ? sql : "");
    }
    sqlite3_finalize(stmt);
    for (const auto& [name, sql] : tables) {
        all += sql + "\n";
        if (sql.rfind("CREATE TABLE", 0) != 0) continue;
        sqlite3_prepare_v2(db, ("SELECT * FROM \"" + name + "\";").c_str(), -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                all += std::string(value ? value : "NULL") + "|";
            }
            all += "\n";
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return all;
}

// A command that is refused, or fails on its way, leaves the store as it was: no tables,
// no identity, no reminder, whatever it had begun.
TEST_F(TavroCliTest, ARefusedCommandChangesNothingInTheStore) {
    ASSERT_EQ(OnStore({"add", "留着", "--at", "2030-01-02 10:00"}).status, 0);
    ASSERT_EQ(OnStore({"add", "second", "--every", "none"}).status, 0);
    // Items the store can take, and after them one whose due time cannot be read.
    std::string calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    for (int i = 0; i < 50; ++i) {
        calendar += "BEGIN:VTODO\r\nUID:fine-" + std::to_string(i) + "@example.org\r\nSUMMARY:fine\r\n" +
                    "DUE:20300101T100000Z\r\nEND:VTODO\r\n";
    }
    const std::string good = dir.file("good.ics");
    WriteFile(good, calendar + "END:VCALENDAR\r\n");
    const std::string late = dir.file("late.ics");
    WriteFile(late, calendar + "BEGIN:VTODO\r\nUID:late@example.org\r\nSUMMARY:late\r\nDUE:never\r\n" +
                        "END:VTODO\r\nEND:VCALENDAR\r\n");
    WriteFile(dir.file("cut.ics"), calendar);

    const struct {
        std::vector<std::string> args;
        int status;
        const char* cause;
    } cases[] = {
        {{"export", dir.file("missing/out.ics")}, 1, "cannot write"},
        {{"export", "/dev/full"}, 1, "No space left on device"},
        {{"import", late}, 2, "late.ics:"},
        {{"import", dir.file("cut.ics")}, 2, "is never ended"},
        {{"done", "99"}, 1, "no reminder with ID 99"},
        {{"edit", "99", "--text", "x"}, 1, "no reminder with ID 99"},
        {{"delete", "99"}, 1, "no reminder with ID 99"},
        {{"snooze", "99", "10m"}, 1, "no reminder with ID 99"},
        {{"add", "x", "--at", "tomorrow"}, 2, "bad date"},
    };
    // Once on a store that never had the calendar tables, once on one that has them.
    for (const bool imported : {false, true}) {
        if (imported) {
            ASSERT_EQ(OnStore({"import", good}).status, 0);
        }
        const std::string before = StoreContents(db);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.args.front() + " " + c.args.back() + (imported ? ", imported before" : ""));
            ExpectOneLineError(OnStore(c.args), c.status, c.cause);
            EXPECT_EQ(StoreContents(db), before);
        }
    }
    // An import refused for an item far down makes no store where there was none.
    const std::string fresh = dir.file("fresh.db");
    ExpectOneLineError(Tavro({"--db", fresh, "import", late}), 2, "late.ics:");
    EXPECT_FALSE(std::filesystem::exists(fresh));
}

// Stands in for the running helper: listens where it does and hands over what arrived.
class HelperStandIn {
public:
    explicit HelperStandIn(const std::string& path) {
        // bind fails if the path already exists, even when nothing listens there any more.
        std::filesystem::remove(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        // Not blocking, so asking when nobody connected answers at once.
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // Connections wait in the listen queue until Received takes them, so tavro can connect,
        // send and exit before this process looks. Draining after each command keeps the queue of
        // 8 ample.
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::listen(m_fd, 8), 0);
    }
    // Leaves the socket file behind, as a helper that crashed does.
    ~HelperStandIn() { ::close(m_fd); }

    // Everything sent by the connections made so far; their senders have ended.
    std::string Received() {
        std::string all;
        // Ends when accept4 finds nobody waiting and returns -1. The accepted sockets do block, so
        // the inner read runs until the sender's end is closed; called while a sender still held
        // its connection open, it would hang.
        for (int peer; (peer = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ::close(peer)) {
            char buffer[256];
            for (ssize_t n; (n = ::read(peer, buffer, sizeof buffer)) > 0;) all.append(buffer, size_t(n));
        }
        return all;
    }

private:
    int m_fd = -1;
};

TEST_F(TavroCliTest, SuccessfulWritesTellARunningHelper) {
    // tavro inherits this variable, so both sides arrive at the same socket path. The test stops
    // when it is unset, as a string cannot be built from a null pointer.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(runtime, nullptr);
    const std::string socket = std::string(runtime) + "/tavro_helper.socket";
    const std::string exported = dir.file("out.ics");
    {
        HelperStandIn helper(socket);
        // The order matters: the first add makes ID 1, and the import reads the file of the export
        // before it. Only writes that succeed are told; reading, exporting and both kinds of
        // failure stay silent.
        const struct {
            std::vector<std::string> args;
            int status;
            bool told;
        } cases[] = {
            {{"add", "first"}, 0, true},
            {{"list", "--all"}, 0, false},
            {{"export", exported}, 0, false},
            {{"done", "99"}, 1, false},
            {{"add", "x", "--every", "7"}, 2, false},
            {{"edit", "1", "--text", "changed"}, 0, true},
            {{"done", "1"}, 0, true},
            {{"import", exported}, 0, true},
            {{"delete", "1"}, 0, true},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.args[0]);
            EXPECT_EQ(OnStore(c.args).status, c.status);
            // Compared whole, so a command that told the helper twice would fail too.
            EXPECT_EQ(helper.Received(), c.told ? "changed\n" : "");
        }
    }
    // No helper behind the socket any more: tavro neither fails nor says anything of it.
    const ToolRun add = OnStore({"add", "no helper"});
    EXPECT_EQ(add.status, 0);
    // ID 2 although the store is empty: the deleted reminder's ID is not given out again.
    EXPECT_EQ(add.out, "2\n");
    EXPECT_EQ(add.err, "");
    std::filesystem::remove(socket);
}

TEST_F(TavroCliTest, WithoutDbUsesTheUsersDataFolder) {
    ASSERT_EQ(Tavro({"add", "in the data folder"}).status, 0);
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(dataHome, nullptr);
    // This store lies outside the test's own folder and may hold rows from earlier runs, so the
    // checks look for the file and the text, not for an ID or the whole output.
    EXPECT_TRUE(std::filesystem::exists(std::string(dataHome) + "/tavro/notice.db"));
    EXPECT_NE(Tavro({"list"}).out.find("in the data folder"), std::string::npos);
}

}  // namespace
