// SPDX-License-Identifier: MIT
// Opening the task list (query, table, first paint) with many pending reminders.
// The store prints every column it reads; stdout goes to /dev/null so the figures show
// the list, not the terminal.
#include <cstdio>
#include <iostream>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "data/data_paths.h"
#include "reminders/dialog_task_list.h"
#include "reminders/process_objects.h"

namespace {

// Makes the store hold exactly `count` pending reminders.
void FillStore(int count) {
    static int filled = -1;
    if (filled == count) return;
    sqlite3* db = nullptr;
    sqlite3_open(GetNoticeDbPath().c_str(), &db);
    sqlite3_exec(db, "BEGIN; DELETE FROM INFO;", nullptr, nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        const std::string sql =
            "INSERT INTO INFO (isOver,noticeAddTime,noticeTime,noticeInterval,noticeContent) VALUES (0," +
            std::to_string(1700000000 + i) + "," + std::to_string(1800000000 + i) +
            ",300,'提醒内容 reminder text number " + std::to_string(i) + "');";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    filled = count;
}

void BM_OpenTaskList(benchmark::State& state) {
    FillStore(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CDialogTaskList list;
        list.show();
        list.repaint();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(list.m_listTasks->model()->rowCount());
        list.Discard();
    }
    state.SetLabel(std::to_string(state.range(0)) + " pending");
}
BENCHMARK(BM_OpenTaskList)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A header click on the due column, then on the text column, with many reminders listed:
// the sort a user waits for.
void BM_SortTaskList(benchmark::State& state) {
    FillStore(static_cast<int>(state.range(0)));
    CDialogTaskList list;
    list.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        list.m_listTasks->sortByColumn(1, Qt::DescendingOrder);
        list.m_listTasks->sortByColumn(3, Qt::AscendingOrder);
        benchmark::DoNotOptimize(list.m_listTasks->model()->index(0, 0).data());
    }
    list.Discard();
    state.SetLabel(std::to_string(state.range(0)) + " pending");
}
BENCHMARK(BM_SortTaskList)->Arg(10000)->Unit(benchmark::kMillisecond);

// Typing into the filter line: one keystroke narrows, the next widens again.
void BM_FilterTaskList(benchmark::State& state) {
    FillStore(static_cast<int>(state.range(0)));
    CDialogTaskList list;
    list.show();
    QCoreApplication::processEvents();
    auto* line = list.findChild<QLineEdit*>(QStringLiteral("m_editFilter"));
    for (auto _ : state) {
        line->setText(QStringLiteral("number 99"));
        line->setText(QString());
        benchmark::DoNotOptimize(list.m_listTasks->model()->rowCount());
    }
    list.Discard();
    state.SetLabel(std::to_string(state.range(0)) + " pending");
}
BENCHMARK(BM_FilterTaskList)->Arg(10000)->Unit(benchmark::kMillisecond);

// The share of the store's query in the above.
void BM_QueryPending(benchmark::State& state) {
    FillStore(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CLockScope scope(&g_lockNotice);
        benchmark::DoNotOptimize(g_noticeStore.Query(-1, 0));
    }
}
BENCHMARK(BM_QueryPending)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::fflush(stdout);
    // Results go to stderr while the store's lines go nowhere.
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
