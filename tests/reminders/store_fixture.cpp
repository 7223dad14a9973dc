// SPDX-License-Identifier: MIT
#include "tests/reminders/store_fixture.h"

#include <memory>

#include <sqlite3.h>

#include <QCoreApplication>

#include "data/data_paths.h"
#include "reminders/process_objects.h"
#include "reminders/reminder_windows.h"

namespace {
// Through a connection of its own: the store's connection notices the schema change.
void ExecOnStoreFile(const char* statements) {
    sqlite3* db = nullptr;
    if (sqlite3_open(GetNoticeDbPath().c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(db, statements, nullptr, nullptr, nullptr);
    }
    // Closed on both paths: sqlite3_open can hand back a handle even when it fails, and closing a
    // null one does nothing.
    sqlite3_close(db);
}
}  // namespace

// RAISE(ABORT) makes the statement that fired the trigger fail and undoes its changes. IF NOT
// EXISTS lets a second call pass.
void RefuseStoreWrites() {
    ExecOnStoreFile(
        "CREATE TRIGGER IF NOT EXISTS refuse_insert BEFORE INSERT ON INFO "
        "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END;"
        "CREATE TRIGGER IF NOT EXISTS refuse_update BEFORE UPDATE ON INFO "
        "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END;"
        "CREATE TRIGGER IF NOT EXISTS refuse_delete BEFORE DELETE ON INFO "
        "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END;");
}

void AllowStoreWrites() {
    ExecOnStoreFile(
        "DROP TRIGGER IF EXISTS refuse_insert; DROP TRIGGER IF EXISTS refuse_update;"
        "DROP TRIGGER IF EXISTS refuse_delete;");
}

void ClearStore() {
    CLockScope scope(&g_lockNotice);
    for (const sNotice& notice : AllNotices()) g_noticeStore.Delete(notice, WritePath::TaskList);
}

// One lock spans both queries, so a reminder finished under that lock cannot slip between them.
std::vector<sNotice> AllNotices() {
    CLockScope scope(&g_lockNotice);
    std::vector<sNotice> all = g_noticeStore.Query(-1, 0);
    for (const sNotice& done : g_noticeStore.Query(-1, 1)) all.push_back(done);
    return all;
}

std::optional<sNotice> FindNotice(int64_t id) {
    for (const sNotice& notice : AllNotices()) {
        if (notice.ID == id) return notice;
    }
    return std::nullopt;
}

std::optional<sNotice> PeekNotice(int64_t id) {
    NoticeStore reader(GetNoticeDbPath());
    for (int isOver : {0, 1}) {
        for (const sNotice& notice : reader.Query(-1, isOver)) {
            if (notice.ID == id) return notice;
        }
    }
    return std::nullopt;
}

int64_t AddNotice(const std::string& text, int32_t due, int32_t interval, int32_t addTime) {
    sNotice notice;
    notice.noticeAddTime = addTime;
    notice.noticeTime = due;
    notice.noticeInterval = interval;
    notice.noticeContent = text;
    CLockScope scope(&g_lockNotice);
    g_noticeStore.Insert(notice, WritePath::Dialog);
    int64_t id = -1;
    for (const sNotice& stored : g_noticeStore.Query(-1, 0)) {
        if (stored.ID > id) id = stored.ID;
    }
    return id;
}

void MarkDone(int64_t id) {
    std::optional<sNotice> notice = FindNotice(id);
    if (!notice) return;
    notice->isOver = 1;
    CLockScope scope(&g_lockNotice);
    g_noticeStore.Update(*notice, WritePath::Dialog);
}

bool SetStoredSeries(int64_t id, const RepeatSeries& series) {
    std::string error;
    const std::unique_ptr<NoticeDb> db = NoticeDb::Open(GetNoticeDbPath(), error);
    return db && db->Begin() && db->EnsureCalendarTables() && db->SetSeries(id, series, WritePath::RepeatWindow) &&
           db->Commit();
}

void CloseReminderWindowsNow() {
    CloseReminderWindows();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
