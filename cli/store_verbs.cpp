// SPDX-License-Identifier: MIT
#include "cli/store_verbs.h"

#include <functional>
#include <optional>
#include <vector>

#include "cli/list_format.h"
#include "data/notice_db.h"
#include "data/interval_table.h"
#include "data/notice_time.h"

namespace {

std::string NoSuchReminder(int64_t id) { return "no reminder with ID " + std::to_string(id); }

// Reads, changes and writes one reminder in one transaction, so a helper that
// updates the same row meanwhile cannot be overwritten with stale values.
int ChangeReminder(NoticeDb& db, int64_t id, const CliIo& io, const std::function<void(sNotice&)>& change) {
    std::optional<sNotice> row;
    bool changed = false;
    if (!db.Begin() || !db.Find(id, row)) return Complain(io, kExitStoreFailed, db.Error());
    if (!row) {
        db.Rollback();
        return Complain(io, kExitStoreFailed, NoSuchReminder(id));
    }
    change(*row);
    if (!db.Update(*row, changed) || !db.Commit()) {
        const std::string why = db.Error();
        db.Rollback();
        return Complain(io, kExitStoreFailed, why);
    }
    return kExitOk;
}

}  // namespace

int RunAdd(NoticeDb& db, const CliValues& values, const CliIo& io) {
    // The reminder dialog's rule: the picked time (default now) plus the interval.
    sNotice n;
    n.isOver = 0;
    n.noticeContent = values.text;
    n.noticeInterval = values.every.value_or(IntervalFromIndex(0));  // the dialog preselects the first
    n.noticeTime = AddSeconds32(values.at.value_or(NowSeconds32()), n.noticeInterval);
    const int64_t id = db.Insert(n);
    if (id < 0) return Complain(io, kExitStoreFailed, db.Error());
    return Emit(io, std::to_string(id) + "\n");
}

int RunList(NoticeDb& db, const CliCommand& command, const CliIo& io) {
    std::vector<sNotice> rows;
    if (!db.List(command.all, rows)) return Complain(io, kExitStoreFailed, db.Error());
    if (command.json) return Emit(io, ListJson(rows));
    std::string text;
    for (const sNotice& n : rows) text += ListLine(n, command.all);
    return Emit(io, text);
}

int RunDone(NoticeDb& db, const CliValues& values, const CliIo& io) {
    return ChangeReminder(db, values.id, io, [](sNotice& n) { n.isOver = 1; });
}

int RunDelete(NoticeDb& db, const CliValues& values, const CliIo& io) {
    bool changed = false;
    if (!db.Delete(values.id, changed)) return Complain(io, kExitStoreFailed, db.Error());
    return changed ? kExitOk : Complain(io, kExitStoreFailed, NoSuchReminder(values.id));
}

int RunEdit(NoticeDb& db, const CliCommand& command, const CliValues& values, const CliIo& io) {
    return ChangeReminder(db, values.id, io, [&](sNotice& n) {
        if (command.text) n.noticeContent = values.text;
        if (values.every) n.noticeInterval = *values.every;
        // A time given is the due time itself, as when the dialog's pickers are changed.
        if (values.at) n.noticeTime = *values.at;
    });
}
