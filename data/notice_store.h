// SPDX-License-Identifier: MIT
// The reminder store over SQLite: table INFO in "notice.db". The caller holds g_lockNotice.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/notice.h"
#include "data/reminder_finish.h"
#include "data/write_origin.h"
#include "platform/platform.h"

struct sqlite3;

class NoticeStore {
public:
    // What a write made only where the row is still as the caller read it came to.
    enum class Written {
        Stored,
        ChangedElsewhere,  // the row is gone or differs from what the caller read: nothing written
        Failed,            // the store refused; said on stderr
    };

    // Opens GetNoticeDbPath(); when the database cannot be opened the process ends with status 0.
    NoticeStore();
    // The same on an explicit file, for tools and tests.
    explicit NoticeStore(const std::string& path);
    ~NoticeStore();
    NoticeStore(const NoticeStore&) = delete;
    NoticeStore& operator=(const NoticeStore&) = delete;

    // Every write names its path (write_origin.h), which decides what a calendar server
    // is told of it.
    bool Insert(const sNotice& notice, WritePath path);
    bool Update(const sNotice& notice, WritePath path);
    bool Delete(const sNotice& notice, WritePath path);
    // Rewrites the row of `asRead.ID` with `updated`, or deletes it, only while it is still
    // exactly `asRead`: another program (the command line, a calendar import on its own
    // connection) may have changed it since it was read, and its change is kept.
    Written UpdateIfUnchanged(const sNotice& asRead, const sNotice& updated, WritePath path);
    Written DeleteIfUnchanged(const sNotice& asRead, WritePath path);
    // Stores a deleted reminder again under its own ID; false when the ID is taken.
    bool Restore(const sNotice& notice, WritePath path);
    // noticeTime -1: no time condition. Rows come in row-id order, the order they were added.
    std::vector<sNotice> Query(int32_t noticeTime, int32_t isOver);
    // The row with `id` as it is now, read as Query reads it but without printing; `row`
    // stays empty when there is none. False when the store could not be read.
    bool Find(int64_t id, std::optional<sNotice>& row);
    // The earliest due time of a pending reminder that is ever raised (an interval of 1
    // or more), leaving out the rows in `skipped`; nullopt when there is none or the query failed.
    std::optional<int32_t> EarliestRaisedDue(const std::set<int64_t>& skipped = {});
    // The pending reminders due by `now` that are ever raised, in row-id order, read as
    // Query reads them but without printing; empty when the query failed.
    std::vector<sNotice> RaisedDue(int32_t now);
    // A number that differs from the one before once another connection (another program,
    // the helper's sync) has committed a write; this connection's own writes leave it.
    // nullopt when it cannot be read.
    std::optional<int64_t> DataVersion();
    // When another file has taken the store's path (a backup put back by renaming it over
    // the store, a file-sync tool), opens that file instead. True when it did; a path with
    // nothing at it, or a file that cannot be opened, leaves the store as it was.
    bool FollowMovedFile();
    // What "完成任务" (Done) makes of a due reminder (FinishReminder): a repeating one moves on to
    // its next occurrence, worked out by the function set here; without one it is finished.
    void Finish(sNotice& notice, int32_t now);
    void SetNextOccurrence(NextOccurrenceFn next) { m_nextOccurrence = std::move(next); }
    // Called after every successful Insert, Update and Delete, on the writer's thread.
    void SetChangeListener(std::function<void()> listener) { m_onChange = std::move(listener); }
    // One more listener of the same writes that may come and go while the writers run (the
    // helper's sync): once this returns, the one it replaced is never called again.
    void SetWriteObserver(std::function<void()> observer);
    // The statement that Query runs.
    static std::string QuerySql(int32_t noticeTime, int32_t isOver);

    // Row callback of Query: context is a std::vector<sNotice>*.
    static int OnRow(void* context, int columnCount, char** values, char** names);

private:
    // Opens m_path in place of the current connection; false (the connection kept) when
    // it cannot be opened.
    bool Open();
    void Close();
    bool Changed(bool ok);
    // Keeps why the last statement failed, before anything else (a rollback) runs on the
    // connection; returns false.
    bool Fail();
    // True for SQLITE_OK; otherwise Fail().
    bool Succeeded(int rc);
    bool RunRecordStatement(const char* sql, const sNotice& notice, bool bindId);
    // `write` with its origin declared around it, in one transaction unless one is open.
    bool WriteAs(WritePath path, const std::function<bool()>& write);
    bool DeclareOrigin(WriteOrigin origin);
    bool RunDelete(int64_t id);
    // Runs the SELECT `sql` (its one parameter, if any, bound to `bound`), each row through
    // `onRow` with `rows` as its context; SQLite's result code.
    int SelectRows(const char* sql, int64_t bound, int (*onRow)(void*, int, char**, char**),
                   std::vector<sNotice>& rows);
    // Runs `write` and, when it failed because another file took the store's path, once
    // more on that file. A final failure is said on stderr.
    bool WriteFollowingMoves(const std::function<bool()>& write);
    Written WriteIfUnchanged(const sNotice& asRead, WritePath path, const std::function<bool()>& write);
    bool TryWriteIfUnchanged(const sNotice& asRead, WritePath path, const std::function<bool()>& write,
                             bool& unchanged);
    bool FindRow(int64_t id, std::optional<sNotice>& row);

    sqlite3* m_db = nullptr;
    std::string m_path;
    platform::FileId m_fileId;  // of the file m_db has open
    int m_failCode = 0;         // the extended result code of the last failure
    std::string m_failText;     // and the engine's words
    std::function<void()> m_onChange;
    std::mutex m_observerLock;
    std::function<void()> m_observer;
    NextOccurrenceFn m_nextOccurrence;
};
