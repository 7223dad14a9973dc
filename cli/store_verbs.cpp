// SPDX-License-Identifier: MIT
#include "cli/store_verbs.h"

#include <functional>
#include <optional>
#include <vector>

#include "calendar/recurrence.h"
#include "cli/list_format.h"
#include "data/first_pop_up.h"
#include "data/followed_store.h"
#include "data/interval_table.h"
#include "data/notice_db.h"
#include "data/notice_time.h"
#include "data/reminder_finish.h"

namespace {

bool ListFollowed(NoticeDb& db, bool includeFinished, std::vector<ListedFollowed>& listed) {
    FollowedStore store(db);
    std::vector<FollowedSource> sources;
    std::vector<FollowedAlarm> alarms;
    if (!store.Sources(sources) || !store.AllAlarms(includeFinished, alarms)) return false;
    std::map<int64_t, std::string> names;
    for (const FollowedSource& s : sources) names[s.id] = s.name;
    for (const FollowedAlarm& a : alarms) listed.push_back({a, names[a.source]});
    return true;
}

std::string NoSuchReminder(int64_t id) { return "no reminder with ID " + std::to_string(id); }

int Failed(NoticeDb& db, const CliIo& io) {
    const std::string why = db.Error();
    db.Rollback();
    return Complain(io, kExitStoreFailed, why);
}

// Reads, changes and writes one reminder in one transaction, so a helper that
// updates the same row meanwhile cannot be overwritten with stale values.
int ChangeReminder(NoticeDb& db, int64_t id, WritePath path, const CliIo& io,
                   const std::function<bool(sNotice&)>& change) {
    std::optional<sNotice> row;
    bool changed = false;
    if (!db.Begin() || !db.Find(id, row)) return Failed(db, io);
    if (!row) {
        db.Rollback();
        return Complain(io, kExitStoreFailed, NoSuchReminder(id));
    }
    if (!change(*row) || !db.Update(*row, changed, path) || !db.Commit()) return Failed(db, io);
    return kExitOk;
}

// A repeating reminder whose time has passed pops up first at its next occurrence.
void MoveToNextOccurrence(sNotice& n, const RepeatSeries& series) {
    int32_t next = 0;
    if (n.noticeTime <= NowSeconds32() &&
        NextOccurrence(series.series, NowSeconds32(), next) == OccurrenceAnswer::Found) {
        n.noticeTime = next;
    }
}

// A time given that has passed already: the reminder is due, and the helper raises it at
// once, which a typo in the year should not do unsaid. One that never pops up is only listed.
void SayIfDueAtOnce(const CliIo& io, const sNotice& n, int32_t now) {
    if (n.noticeTime > now || n.noticeInterval <= 0) return;
    Complain(io, kExitOk,
             "warning: " + FormatLocalTime(n.noticeTime) + " has passed: reminder " + std::to_string(n.ID) +
                 " comes up at once");
}

// ChangeReminder, then SayIfDueAtOnce once the change is kept.
int ChangeReminderAt(NoticeDb& db, int64_t id, WritePath path, const CliIo& io,
                     const std::function<bool(sNotice&)>& change) {
    const int32_t now = NowSeconds32();
    sNotice changed;
    const int status = ChangeReminder(db, id, path, io, [&](sNotice& n) {
        if (!change(n)) return false;
        changed = n;
        return true;
    });
    if (status == kExitOk) SayIfDueAtOnce(io, changed, now);
    return status;
}

}  // namespace

int RunAdd(NoticeDb& db, const CliValues& values, const CliIo& io) {
    sNotice n;
    n.isOver = 0;
    n.noticeContent = values.text;
    n.noticeInterval = values.every.value_or(IntervalFromIndex(0));  // the dialog preselects the first
    const int32_t now = NowSeconds32();
    n.noticeTime =
        FirstPopUp(values.at, n.noticeInterval, values.repeat ? &values.repeat->series : nullptr, now, &NextOccurrence);
    if (!db.Begin()) return Failed(db, io);
    const int64_t id = db.Insert(n, WritePath::CliAdd);
    if (id < 0) return Failed(db, io);
    if (values.repeat && !(db.EnsureCalendarTables() && db.SetSeries(id, *values.repeat, WritePath::CliAdd)))
        return Failed(db, io);
    // The ID goes out before the reminder is kept: a script that cannot learn the ID
    // gets a failure and no reminder, never a reminder it would add again.
    const int printed = Emit(io, std::to_string(id) + "\n");
    if (printed != kExitOk) {
        db.Rollback();
        return printed;
    }
    if (!db.Commit()) return Failed(db, io);
    n.ID = id;
    SayIfDueAtOnce(io, n, now);
    return kExitOk;
}

int RunList(NoticeDb& db, const CliCommand& command, const CliValues& values, const CliIo& io) {
    // The followed calendars' alarms, read first so that a store that fails says so before
    // anything is written.
    std::vector<ListedFollowed> followed;
    if (!ListFollowed(db, command.all, followed)) return Complain(io, kExitStoreFailed, db.Error());
    // The reminders a page at a time: the store is not held while a page goes out to a
    // slow reader.
    constexpr int kPage = 1000;
    std::vector<ListedNotice> page;
    std::string text = command.json ? "[" : "";
    bool first = true;
    const auto separate = [&] {
        if (!first) text += ',';
        first = false;
    };
    for (int64_t after = 0;; after = page.back().notice.ID) {
        if (!db.ListPage(command.all, after, kPage, page)) return Complain(io, kExitStoreFailed, db.Error());
        for (const ListedNotice& row : page) {
            const sNotice& n = row.notice;
            const std::string* rule = row.repeat ? &row.repeat->rule : nullptr;
            if (!command.json) {
                text += ListLine(n, command.all, values.language, rule ? *rule : std::string());
                continue;
            }
            bool notUtf8 = false;
            separate();
            text += ListJsonMember(n, rule, notUtf8);
            if (notUtf8) {
                std::fprintf(io.err, "tavro: reminder %lld: its text is not valid UTF-8, shown with U+FFFD\n",
                             static_cast<long long>(n.ID));
            }
        }
        if (page.empty()) break;
        if (const int status = Emit(io, text); status != kExitOk) return status;
        text.clear();
    }
    for (const ListedFollowed& f : followed) {
        if (!command.json) {
            text += FollowedListLine(f, command.all, values.language);
            continue;
        }
        separate();
        text += FollowedJsonMember(f);
    }
    return Emit(io, command.json ? text + "]\n" : text);
}

int RunDone(NoticeDb& db, const CliValues& values, const CliIo& io) {
    const int32_t now = NowSeconds32();
    return ChangeReminder(db, values.id, WritePath::CliDone, io, [&](sNotice& n) {
        std::optional<RepeatSeries> series;
        if (!db.FindSeries(n.ID, series)) return false;
        // The same rule as "完成任务" (Done): a repeating reminder moves on to its next occurrence.
        FinishReminder(n, series ? &series->series : nullptr, now, &NextOccurrence);
        return true;
    });
}

int RunDelete(NoticeDb& db, const CliValues& values, const CliIo& io) {
    bool changed = false;
    if (!db.Begin() || !db.Delete(values.id, changed, WritePath::CliDelete) ||
        !db.ForgetSeries(values.id, WritePath::CliDelete))
        return Failed(db, io);
    if (!changed) {
        db.Rollback();
        return Complain(io, kExitStoreFailed, NoSuchReminder(values.id));
    }
    return db.Commit() ? kExitOk : Failed(db, io);
}

int RunSnooze(NoticeDb& db, const CliValues& values, const CliIo& io) {
    // A rescheduling like the pop-up's: it stays here and is never sent to a calendar server.
    return ChangeReminderAt(db, values.id, WritePath::CliSnooze, io, [&](sNotice& n) {
        n.noticeTime = *values.at;
        n.isOver = 0;
        return true;
    });
}

int RunEdit(NoticeDb& db, const CliCommand& command, const CliValues& values, const CliIo& io) {
    // Only a time given here is worth a word: a new text leaves a due reminder as due as it was.
    return (values.at ? ChangeReminderAt : ChangeReminder)(db, values.id, WritePath::CliEdit, io, [&](sNotice& n) {
        if (command.text) n.noticeContent = values.text;
        if (values.every) n.noticeInterval = *values.every;
        // A time given is the due time itself, as when the dialog's pickers are changed.
        if (values.at) n.noticeTime = *values.at;
        if (!values.repeat) return true;
        if (values.repeat->series.empty()) return db.ForgetSeries(n.ID, WritePath::CliEdit);
        // The repeat window's change: the series begins at the reminder's due time, as
        // tavro add --repeat begins at --at.
        RepeatSeries series;
        std::string ignored;
        if (!SeriesForRule(*command.repeat, n.noticeTime, series, ignored)) return false;
        MoveToNextOccurrence(n, series);
        return db.EnsureCalendarTables() && db.SetSeries(n.ID, series, WritePath::CliEdit);
    });
}
