// SPDX-License-Identifier: MIT
#include "sync/sync_merge.h"

#include "calendar/reminder_merge.h"

SyncAgreedFields AgreedOf(const ReminderFields& f) {
    SyncAgreedFields agreed = f;
    agreed.interval = f.interval >= 1 ? f.interval : kNoReminderInterval;
    agreed.repeat.rule.clear();  // a series is agreed by its calendar text
    return agreed;
}

ChangedFields LocalChanges(const SyncAgreedFields& agreed, const ReminderFields& local) {
    return DifferingFields(AgreedOf(agreed), AgreedOf(local));
}

SyncMerge MergeWithServer(const SyncSides& s) {
    SyncMerge out;
    auto nameConflicts = [&](const ChangedFields& which) {
        const ChangedFields differ = which & DifferingFields(AgreedOf(s.local), AgreedOf(s.remote));
        ForEachReminderField([&](auto entry) {
            if (differ.has(entry.field)) out.conflicts.push_back(entry.field);
        });
    };
    if (!s.agreed) {
        out.merged = s.remote;
        out.merged.finished = s.local.finished || s.remote.finished;
        out.agreed = AgreedOf(s.remote);
        nameConflicts(ChangedFields::All().set(ReminderField::Finished, false));
        return out;
    }
    const ChangedFields here = s.changedHere ? LocalChanges(*s.agreed, s.local) : ChangedFields{};
    out.merged = MergeReminder(s.local, s.remote, s.remoteChanged, false);
    out.agreed = AgreedOf(out.merged);
    // What the merge kept of ours the server has not seen yet.
    ChangedFields keptOfOurs;
    ForEachReminderField([&](auto entry) {
        keptOfOurs.set(entry.field, here.has(entry.field) && !s.remoteChanged.has(entry.field));
    });
    TakeFields(out.agreed, AgreedOf(*s.agreed), keptOfOurs);
    // Finished here over a task both had pending, while the server only moved it along
    // (IN-PROCESS, a percentage): nothing was reopened, so finished wins and goes up.
    const bool finishedWins = here.has(ReminderField::Finished) && s.remoteChanged.has(ReminderField::Finished) &&
                              s.local.finished && !s.remote.finished && !s.agreed->finished;
    if (finishedWins) {
        out.merged.finished = true;
        out.agreed.finished = false;
    }
    ChangedFields both = here & s.remoteChanged;
    if (finishedWins) both.set(ReminderField::Finished, false);
    nameConflicts(both);
    return out;
}
