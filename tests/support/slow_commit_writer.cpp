// SPDX-License-Identifier: MIT
// Another program that writes into a store in WAL mode on a busy disk: the pages of its
// write reach the log at once, but each sync of the log first waits the milliseconds
// given, and only after the sync is the write committed. For that time a watch of the
// files has seen the write while no reader can read it yet. Like a program that keeps
// its connection, it closes the store only once its standard input ends, so nothing is
// written to the files after the commit.
// Usage: slow_commit_writer DATABASE MILLISECONDS SQL
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <sqlite3.h>

namespace {
int g_delayMs = 0;
sqlite3_vfs* g_system = nullptr;
sqlite3_vfs g_slow;
const sqlite3_io_methods* g_logMethods = nullptr;
sqlite3_io_methods g_slowLogMethods;

int SyncLate(sqlite3_file* file, int flags) {
    std::this_thread::sleep_for(std::chrono::milliseconds(g_delayMs));
    return g_logMethods->xSync(file, flags);
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = g_system->xOpen(g_system, name, file, flags, outFlags);
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_WAL) != 0 && file->pMethods != nullptr) {
        g_logMethods = file->pMethods;
        g_slowLogMethods = *file->pMethods;
        g_slowLogMethods.xSync = &SyncLate;
        file->pMethods = &g_slowLogMethods;
    }
    return rc;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DATABASE MILLISECONDS SQL\n", argv[0]);
        return 2;
    }
    g_delayMs = std::atoi(argv[2]);
    g_system = sqlite3_vfs_find(nullptr);
    g_slow = *g_system;
    g_slow.zName = "slow-commit";
    g_slow.pNext = nullptr;
    g_slow.xOpen = &Open;
    sqlite3_vfs_register(&g_slow, 0);

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, "slow-commit") != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", argv[1], sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_busy_timeout(db, 10000);
    char* error = nullptr;
    // A full sync of the log at each commit, as the sqlite3 program does.
    const int rc = sqlite3_exec(db, "PRAGMA synchronous=FULL;", nullptr, nullptr, &error) == SQLITE_OK
                       ? sqlite3_exec(db, argv[3], nullptr, nullptr, &error)
                       : SQLITE_ERROR;
    if (rc != SQLITE_OK) std::fprintf(stderr, "%s\n", error != nullptr ? error : "error");
    sqlite3_free(error);
    while (std::getchar() != EOF) {
    }
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : 1;
}
