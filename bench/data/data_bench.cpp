// SPDX-License-Identifier: MIT
// Reminder store and settings file. Run: build/bench/data_bench
// The store prints every column it reads; stdout goes to /dev/null here so the
// figures show the database, not the terminal.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "data/config_store.h"
#include "data/notice_store.h"
#include "tests/support/temp_dir.h"

namespace {

TempDir& Scratch() {
    static TempDir dir;
    return dir;
}

struct RowShape {
    bool pending;
    int32_t due;
};

// A fresh store with `rows` reminders, each shaped by `shape(i)`.
template <typename Shape>
std::unique_ptr<NoticeStore> MakeStore(const std::string& name, int rows, Shape shape) {
    const std::string path = Scratch().file(name);
    std::remove(path.c_str());
    auto store = std::make_unique<NoticeStore>(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    for (int i = 0; i < rows; ++i) {
        const RowShape row = shape(i);
        std::string sql = "INSERT INTO INFO (isOver,noticeAddTime,noticeTime,noticeInterval,noticeContent) VALUES (" +
                          std::to_string(row.pending ? 0 : 1) + ",1," + std::to_string(row.due) +
                          ",300,'reminder text number " + std::to_string(i) + "');";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return store;
}

// One reminder in `pendingEvery` pending and due at 1000, the others finished.
std::unique_ptr<NoticeStore> MakeStore(const std::string& name, int rows, int pendingEvery) {
    return MakeStore(name, rows, [pendingEvery](int i) {
        const bool pending = i % pendingEvery == 0;
        return RowShape{pending, pending ? 1000 : i};
    });
}

void BM_Insert(benchmark::State& state) {
    auto store = MakeStore("insert.db", 0, 1);
    sNotice n;
    n.noticeTime = 1000;
    n.noticeInterval = 300;
    n.noticeContent = "买牛奶 and call back";
    for (auto _ : state) benchmark::DoNotOptimize(store->Insert(n, WritePath::Dialog));
}
BENCHMARK(BM_Insert)->Unit(benchmark::kMicrosecond);

void BM_DueQuery(benchmark::State& state) {
    auto store = MakeStore("due.db", static_cast<int>(state.range(0)), 100);
    for (auto _ : state) benchmark::DoNotOptimize(store->Query(2000, 0));
    state.counters["rows_returned"] = static_cast<double>(state.range(0) / 100);
}
BENCHMARK(BM_DueQuery)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same 10 due reminders in a small and a large store, spread over its ids; the
// rest are finished or due later. The due index keeps the two figures close.
void BM_DueQueryTenRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    auto store = MakeStore("due10.db", rows, [rows](int i) {
        if (i % (rows / 10) == 0) return RowShape{true, 1000};
        return i % 2 == 0 ? RowShape{false, i} : RowShape{true, 1000000 + i};
    });
    size_t returned = 0;
    for (auto _ : state) {
        auto due = store->Query(2000, 0);
        returned = due.size();
        benchmark::DoNotOptimize(due);
    }
    state.counters["rows_returned"] = static_cast<double>(returned);
}
BENCHMARK(BM_DueQueryTenRows)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_QueryAllPending(benchmark::State& state) {
    auto store = MakeStore("pending.db", static_cast<int>(state.range(0)), 1);
    for (auto _ : state) benchmark::DoNotOptimize(store->Query(-1, 0));
}
BENCHMARK(BM_QueryAllPending)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Update(benchmark::State& state) {
    auto store = MakeStore("update.db", 1000, 1);
    sNotice n = store->Query(-1, 0).front();
    for (auto _ : state) {
        n.noticeTime += 1;
        benchmark::DoNotOptimize(store->Update(n, WritePath::Dialog));
    }
}
BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond);

void BM_SetValue(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ConfigStore::SetValue("notice_data", "null\n"));
}
BENCHMARK(BM_SetValue)->Unit(benchmark::kMicrosecond);

void BM_GetValue(benchmark::State& state) {
    ConfigStore::SetValue("notice_data", "null\n");
    std::string value;
    for (auto _ : state) benchmark::DoNotOptimize(ConfigStore::GetValue("notice_data", value));
}
BENCHMARK(BM_GetValue)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Settings and lock files go to the scratch folder, never the user's.
    ::setenv("XDG_DATA_HOME", Scratch().path().c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", Scratch().path().c_str(), 1);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
    benchmark::Initialize(&argc, argv);
    // Figures go to stderr, since stdout is silenced.
    std::unique_ptr<benchmark::BenchmarkReporter> reporter(benchmark::CreateDefaultDisplayReporter());
    reporter->SetOutputStream(&std::cerr);
    reporter->SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(reporter.get());
    benchmark::Shutdown();
    return 0;
}
