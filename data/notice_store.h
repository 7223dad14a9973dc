// SPDX-License-Identifier: MIT
// The reminder store over SQLite: table INFO in "notice.db". The caller holds g_lockNotice.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/notice.h"
#include "data/reminder_finish.h"

struct sqlite3;

class NoticeStore {
public:
    // Opens GetNoticeDbPath(); when the database cannot be opened the process ends with status 0.
    NoticeStore();
    // The same on an explicit file, for tools and tests.
    explicit NoticeStore(const std::string& path);
    ~NoticeStore();
    NoticeStore(const NoticeStore&) = delete;
    NoticeStore& operator=(const NoticeStore&) = delete;

    bool Insert(const sNotice& notice);
    bool Update(const sNotice& notice);
    // Update for the pop-up's answer. "完成任务" (`finished`, also when it moved a repeating
    // reminder on) is the user's change; the rescheduling of "继续执行" alone is not, and
    // is never sent to a calendar server.
    bool UpdateAnswer(const sNotice& notice, bool finished);
    bool Delete(const sNotice& notice);
    // noticeTime -1: no time condition. Rows come in row-id order, the order they were added.
    std::vector<sNotice> Query(int32_t noticeTime, int32_t isOver);
    // The earliest due time of a pending reminder that is ever raised (an interval of 1
    // or more); nullopt when there is none or the query failed.
    std::optional<int32_t> EarliestRaisedDue();
    // What "完成任务" makes of a due reminder (FinishReminder): a repeating one moves on to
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
    void Open(const std::string& path);
    void Close();
    bool Changed(bool ok);

    sqlite3* m_db = nullptr;
    std::function<void()> m_onChange;
    std::mutex m_observerLock;
    std::function<void()> m_observer;
    NextOccurrenceFn m_nextOccurrence;
};
