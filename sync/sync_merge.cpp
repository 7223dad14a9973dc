// SPDX-License-Identifier: MIT
#include "sync/sync_merge.h"

#include "calendar/reminder_merge.h"

SyncAgreedFields AgreedOf(const ReminderFields& f) {
    return {f.text, f.due, f.interval >= 1 ? f.interval : kNoReminderInterval, f.finished};
}

ChangedFields LocalChanges(const SyncAgreedFields& agreed, const ReminderFields& local) {
    const SyncAgreedFields now = AgreedOf(local);
    return {now.text != agreed.text, now.due != agreed.due, now.interval != agreed.interval,
            now.finished != agreed.finished};
}

namespace {
// The fields on which the two sides' values differ, by name.
void NameDifferences(const ChangedFields& which, const ReminderFields& a, const ReminderFields& b,
                     std::vector<std::string>& names) {
    if (which.text && a.text != b.text) names.push_back("text");
    if (which.when && a.due != b.due) names.push_back("due time");
    if (which.interval && a.interval != b.interval) names.push_back("interval");
    if (which.status && a.finished != b.finished) names.push_back("finished");
}
}  // namespace

SyncMerge MergeWithServer(const SyncSides& s) {
    SyncMerge out;
    if (!s.agreed) {
        out.merged = s.remote;
        out.merged.finished = s.local.finished || s.remote.finished;
        out.agreed = AgreedOf(s.remote);
        NameDifferences({true, true, true, false}, s.local, s.remote, out.conflicts);
        return out;
    }
    const ChangedFields here = s.changedHere ? LocalChanges(*s.agreed, s.local) : ChangedFields{};
    out.merged = MergeReminder(s.local, s.remote, s.remoteChanged, false);
    out.agreed = AgreedOf(out.merged);
    // What the merge kept of ours the server has not seen yet.
    if (here.text && !s.remoteChanged.text) out.agreed.text = s.agreed->text;
    if (here.when && !s.remoteChanged.when) out.agreed.due = s.agreed->due;
    if (here.interval && !s.remoteChanged.interval) out.agreed.interval = s.agreed->interval;
    if (here.status && !s.remoteChanged.status) out.agreed.finished = s.agreed->finished;
    // Finished here over a task both had pending, while the server only moved it along
    // (IN-PROCESS, a percentage): nothing was reopened, so finished wins and goes up.
    const bool finishedWins =
        here.status && s.remoteChanged.status && s.local.finished && !s.remote.finished && !s.agreed->finished;
    if (finishedWins) {
        out.merged.finished = true;
        out.agreed.finished = false;
    }
    const ChangedFields both{here.text && s.remoteChanged.text, here.when && s.remoteChanged.when,
                             here.interval && s.remoteChanged.interval,
                             here.status && s.remoteChanged.status && !finishedWins};
    NameDifferences(both, s.local, s.remote, out.conflicts);
    return out;
}
