// The reminder store over SQLite: table INFO in "notice.db". The caller holds g_lockNotice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/notice.h"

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
    bool Delete(const sNotice& notice);
    // noticeTime -1: no time condition. Rows come in row-id order, the order they were added.
    std::vector<sNotice> Query(int32_t noticeTime, int32_t isOver);
    // The statement that Query runs.
    static std::string QuerySql(int32_t noticeTime, int32_t isOver);

    // Row callback of Query: context is a std::vector<sNotice>*.
    static int OnRow(void* context, int columnCount, char** values, char** names);

private:
    void Open(const std::string& path);
    void Close();

    sqlite3* m_db = nullptr;
};
