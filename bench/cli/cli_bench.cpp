// SPDX-License-Identifier: MIT
// tavro over 10^4 reminders, each beside plain SQLite doing the same rows.
// Run: build/bench/cli_bench   (the ratios are tavro's time over the plain one's)
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "calendar/ical_export.h"
#include "calendar/ical_import.h"
#include "cli/tavro_run.h"
#include "data/notice_db.h"
#include "data/notice_schema.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace {

// Times the command-line code called in-process, the real program started through a shell, the
// calendar reader and writer alone, and SQLite driven directly. Row derives a reminder from its
// index alone, so both sides of a comparison handle the same kRows rows. The full store and the
// to-do file are built on first use in one scratch folder and then shared, while the benchmarks
// that write a store begin each pass with a fresh path.
constexpr int kRows = 10000;

TempDir& Scratch() {
    static TempDir dir;
    return dir;
}

sNotice Row(int i) {
    sNotice n;
    n.noticeTime = 1800000000 + i * 60;
    // Odd rows get an interval of 300 and even rows -1, so both kinds are present. Row(3), for
    // example, has time 1800000180 and interval 300.
    n.noticeInterval = i % 2 ? 300 : -1;
    n.noticeContent = "提醒 number " + std::to_string(i) + ": call back about the quarterly report";
    return n;
}

// A store of kRows pending reminders, made once.
const std::string& FullStore() {
    static const std::string path = [] {
        const std::string file = Scratch().file("full.db");
        std::string error;
        auto db = NoticeDb::Open(file, error);
        db->Begin();
        for (int i = 0; i < kRows; ++i) db->Insert(Row(i), WritePath::CliAdd);
        db->Commit();
        return file;
    }();
    return path;
}

// kRows to-dos as another calendar program writes them.
const std::string& TodoFile() {
    static const std::string path = [] {
        std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//Planner//EN\r\n";
        for (int i = 0; i < kRows; ++i) {
            // Days run from 1 to 28 and then wrap: i = 27 gives 28 and i = 28 gives 1 again. March
            // therefore has each of them, and the zero added below keeps the date at eight digits,
            // as in 20250301.
            const int day = 1 + i % 28;
            text += "BEGIN:VTODO\r\nUID:todo-" + std::to_string(i) + "@example.com\r\nDTSTAMP:20250101T000000Z\r\n" +
                    "DUE:202503" + (day < 10 ? "0" : "") + std::to_string(day) + "T090000Z\r\n" +
                    "SUMMARY:" + Row(i).noticeContent + "\r\nEND:VTODO\r\n";
        }
        text += "END:VCALENDAR\r\n";
        const std::string file = Scratch().file("todos.ics");
        WriteFile(file, text);
        return file;
    }();
    return path;
}

int RunQuietly(const std::vector<std::string>& args) {
    // Normal output is still produced but discarded, so the terminal's speed stays out of the
    // figures. Error output goes to the real stderr and remains visible.
    std::FILE* sink = std::fopen("/dev/null", "w");
    const int status = RunTavro(args, CliIo{stdin, sink, stderr});
    std::fclose(sink);
    return status;
}

std::string FreshPath(const char* name) {
    const std::string path = Scratch().file(name);
    // A file left by an earlier pass would otherwise be opened again, and the new rows would be
    // added to the old ones. A missing file makes the removal fail, which does no harm here.
    std::remove(path.c_str());
    return path;
}

void BM_TavroList(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(RunQuietly({"--db", FullStore(), "list"}));
}
BENCHMARK(BM_TavroList)->Unit(benchmark::kMillisecond);

void BM_TavroListJson(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(RunQuietly({"--db", FullStore(), "list", "--json"}));
}
BENCHMARK(BM_TavroListJson)->Unit(benchmark::kMillisecond);

// The real program, start-up included.
void BM_TavroListProcess(benchmark::State& state) {
    // Built before the loop, so making the store is not timed. The shell that std::system starts
    // is part of each measured pass.
    const std::string command = std::string(TAVRO_BINARY) + " --db " + FullStore() + " list >/dev/null";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_TavroListProcess)->Unit(benchmark::kMillisecond);

void BM_TavroExport(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(RunQuietly({"--db", FullStore(), "export"}));
}
BENCHMARK(BM_TavroExport)->Unit(benchmark::kMillisecond);

// The writing of the calendar alone, the parser library's share of an export.
void BM_WriteCalendar(benchmark::State& state) {
    std::vector<ExportEntry> rows;
    // The entries are prepared outside the timed loop, each with an identifier taken from its
    // index, such as tavro-0@tavro for the first.
    for (int i = 0; i < kRows; ++i) rows.push_back({Row(i), std::nullopt, "tavro-" + std::to_string(i) + "@tavro", {}});
    std::vector<std::string> warnings;
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteCalendar(rows, "0123456789abcdef0123456789abcdef", 1750000000, warnings));
}
BENCHMARK(BM_WriteCalendar)->Unit(benchmark::kMillisecond);

// Plain SQLite: open, read every column of every row, close.
void BM_PlainSqliteRead(benchmark::State& state) {
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(FullStore().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        const std::string sql = std::string(kNoticeSelectColumns) + "WHERE isOver = 0 ORDER BY ID;";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        std::vector<sNotice> rows;
        while (sqlite3_step(stmt) == SQLITE_ROW) rows.push_back(ReadNoticeRow(stmt));
        // The statement has to be finalized before the close, because sqlite3_close refuses a
        // connection that still has one and would leave it open.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_PlainSqliteRead)->Unit(benchmark::kMillisecond);

void BM_TavroImport(benchmark::State& state) {
    for (auto _ : state) {
        // Removing the previous pass's store is setup, so the clock stands still for it.
        state.PauseTiming();
        const std::string store = FreshPath("import.db");
        state.ResumeTiming();
        benchmark::DoNotOptimize(RunQuietly({"--db", store, "import", TodoFile()}));
    }
}
BENCHMARK(BM_TavroImport)->Unit(benchmark::kMillisecond)->Iterations(5);

// The reading of the file alone, to tell the parser's share from the store's.
void BM_ReadTodoFile(benchmark::State& state) {
    // Loaded once before the loop, which leaves disk access and the making of the file out of the
    // parser's figure.
    const std::string text = ReadFile(TodoFile());
    for (auto _ : state) {
        // Declared inside the loop, so no pass begins with entries left from the one before.
        CalendarReading reading;
        CalendarError error;
        benchmark::DoNotOptimize(ReadCalendar(text, 1750000000, reading, error));
    }
}
BENCHMARK(BM_ReadTodoFile)->Unit(benchmark::kMillisecond)->Iterations(5);

// Plain SQLite: a new store, the same rows inserted in one transaction.
void BM_PlainSqliteWrite(benchmark::State& state) {
    std::vector<sNotice> rows;
    // Building the strings happens ahead of the loop; only the database work is measured.
    for (int i = 0; i < kRows; ++i) rows.push_back(Row(i));
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = FreshPath("plain.db");
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, kNoticeCreateTable, nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, kNoticeInsert, -1, &stmt, nullptr);
        for (const sNotice& n : rows) {
            BindNoticeColumns(stmt, n);
            sqlite3_step(stmt);
            // Makes the statement ready for the next row. Without the reset SQLite rejects new
            // bindings on a statement that has been stepped.
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_PlainSqliteWrite)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
