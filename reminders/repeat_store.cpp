// SPDX-License-Identifier: MIT
#include "reminders/repeat_store.h"

#include <memory>

#include "data/data_paths.h"

bool StoreRepeatingReminder(sNotice& notice, const RepeatSeries& series, std::string& error) {
    const std::unique_ptr<NoticeDb> db = NoticeDb::Open(GetNoticeDbPath(), error);
    if (!db) return false;
    const bool adding = notice.ID < 0;
    bool written = db->Begin() && db->EnsureCalendarTables();
    if (written && adding) {
        notice.ID = db->Insert(notice, WritePath::RepeatWindow);
        written = notice.ID >= 0;
    } else if (written) {
        bool changed = false;
        written = db->Update(notice, changed, WritePath::RepeatWindow);
        if (written && !changed) {
            db->Rollback();
            error = "the reminder is gone";
            return false;
        }
    }
    written = written && db->SetSeries(notice.ID, series, WritePath::RepeatWindow) && db->Commit();
    if (!written) {
        error = db->Error();
        db->Rollback();
        if (adding) notice.ID = -1;
    }
    return written;
}

std::map<int64_t, RepeatSeries> ReadRepeatSeries() {
    std::string error;
    bool missing = false;
    std::map<int64_t, RepeatSeries> all;
    const std::unique_ptr<NoticeDb> db = NoticeDb::OpenExisting(GetNoticeDbPath(), missing, error);
    if (!db || !db->ListSeries(all)) all.clear();
    return all;
}
