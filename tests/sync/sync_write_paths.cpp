// SPDX-License-Identifier: MIT
// One local write through one of the helper's write paths, for the schedule explorer
// (schedule_explorer.py), which makes the command line's writes with tavro itself. Each
// runs the code the path runs in the helper: the task list's conditional writes and its
// undo, the dialog's edit, the pop-up's answers, the repeat window's store, a calendar
// import. The store is $XDG_DATA_HOME/tavro/notice.db, as for the helper.
//
//   sync_write_paths dialog-edit ID TEXT
//   sync_write_paths tasklist-finish ID STEPFILE   (the undo step is kept in STEPFILE)
//   sync_write_paths tasklist-delete ID STEPFILE
//   sync_write_paths tasklist-undo STEPFILE
//   sync_write_paths popup-later ID | popup-finish ID
//   sync_write_paths repeat ID RULE
//   sync_write_paths import FILE
//   sync_write_paths account-save STORE URL CALENDAR   (同步设置 (Sync settings) saved with another password source)
// Exit 0: stored; 3: changed elsewhere or gone (nothing written); 1: refused.
#include <QCoreApplication>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "calendar/calendar_transfer.h"
#include "calendar/recurrence.h"
#include "data/data_paths.h"
#include "data/notice_store.h"
#include "data/notice_time.h"
#include "reminders/refused_answers.h"
#include "reminders/repeat_store.h"
#include "reminders/task_list_undo.h"
#include "sync/sync_account.h"

namespace {

int Outcome(NoticeStore::Written written) {
    switch (written) {
    case NoticeStore::Written::Stored: return 0;
    case NoticeStore::Written::ChangedElsewhere: return 3;
    case NoticeStore::Written::Failed: break;
    }
    return 1;
}

void WriteRow(std::ofstream& out, const sNotice& n) {
    out << n.ID << '\n'
        << n.isOver << '\n'
        << n.noticeAddTime << '\n'
        << n.noticeTime << '\n'
        << n.noticeInterval << '\n'
        << n.noticeContent << '\n';
}

sNotice ReadRow(std::ifstream& in) {
    sNotice n;
    in >> n.ID >> n.isOver >> n.noticeAddTime >> n.noticeTime >> n.noticeInterval;
    in.ignore();
    std::getline(in, n.noticeContent);
    return n;
}

void KeepStep(const std::string& file, const TaskListUndo::Step& step) {
    std::ofstream out(file);
    out << (step.kind == TaskListUndo::Kind::Finished ? "finished" : "deleted") << '\n';
    WriteRow(out, step.notice);
    WriteRow(out, step.after);
}

std::optional<TaskListUndo::Step> ReadStep(const std::string& file) {
    std::ifstream in(file);
    std::string kind;
    if (!std::getline(in, kind)) return std::nullopt;
    TaskListUndo::Step step{kind == "finished" ? TaskListUndo::Kind::Finished : TaskListUndo::Kind::Deleted, {}, {}};
    step.notice = ReadRow(in);
    step.after = ReadRow(in);
    return step;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string verb = argv[1];
    if (verb == "import") return ImportRemindersFromFile(GetNoticeDbPath(), argv[2]).status == CalendarStatus::Ok ? 0 : 1;
    if (verb == "account-save" && argc == 5) {
        QCoreApplication app(argc, argv);  // the network runs in its event loop
        AccountRequest request;
        request.dbPath = argv[2];
        request.url = argv[3];
        request.user = "alice";
        request.calendar = argv[4];
        request.passwordCommand = "printf secret";
        request.replace = true;  // as the dialog saves
        return AddAccount(request).ok() ? 0 : 1;
    }
    if (verb == "repeat" && argc == 4) {
        NoticeStore store(GetNoticeDbPath());
        std::optional<sNotice> row;
        if (!store.Find(std::stoll(argv[2]), row)) return 1;
        if (!row) return 3;
        RepeatSeries series;
        std::string error;
        if (!SeriesForRuleFromDate(argv[3], row->noticeTime, series, error)) return 1;
        int32_t next = 0;
        if (NextOccurrence(series.series, std::max(row->noticeTime - 1, NowSeconds32()), next) !=
            OccurrenceAnswer::Found) {
            return 1;
        }
        sNotice notice = *row;
        notice.isOver = 0;
        notice.noticeTime = next;
        return StoreRepeatingReminder(notice, series, error) ? 0 : 1;
    }
    NoticeStore store(GetNoticeDbPath());
    store.SetNextOccurrence(&NextOccurrence);
    if (verb == "tasklist-undo") {
        const std::optional<TaskListUndo::Step> step = ReadStep(argv[2]);
        if (!step) return 1;
        sNotice stored;
        return Outcome(UndoInStore(store, *step, stored));
    }
    std::optional<sNotice> row;
    if (!store.Find(std::stoll(argv[2]), row)) return 1;
    if (!row) return 3;
    const sNotice listed = *row;
    sNotice changed = listed;
    if (verb == "dialog-edit" && argc == 4) {
        changed.noticeContent = argv[3];
        return Outcome(store.UpdateIfUnchanged(listed, changed, WritePath::Dialog));
    }
    if (verb == "tasklist-finish" && argc == 4) {
        store.Finish(changed, NowSeconds32());
        const NoticeStore::Written written = store.UpdateIfUnchanged(listed, changed, WritePath::TaskList);
        if (written == NoticeStore::Written::Stored) KeepStep(argv[3], {TaskListUndo::Kind::Finished, listed, changed});
        return Outcome(written);
    }
    if (verb == "tasklist-delete" && argc == 4) {
        const NoticeStore::Written written = store.DeleteIfUnchanged(listed, WritePath::TaskList);
        if (written == NoticeStore::Written::Stored) KeepStep(argv[3], {TaskListUndo::Kind::Deleted, listed, {}});
        return Outcome(written);
    }
    if (verb == "popup-later") {
        changed.noticeTime = NowSeconds32() + 600;
        return Outcome(store.UpdateIfUnchanged(listed, changed, AnswerPath(false)));
    }
    if (verb == "popup-finish") {
        store.Finish(changed, NowSeconds32());
        return Outcome(store.UpdateIfUnchanged(listed, changed, AnswerPath(true)));
    }
    return 2;
}
