// SPDX-License-Identifier: MIT
#include "calendar/reminder_merge.h"

// Starts from the local fields and overwrites only what the incoming copy changed. Due time and
// repeat rule move together, so one side's time is never paired with the other's series.
ReminderFields MergeReminder(const ReminderFields& local, const ReminderFields& incoming, const ChangedFields& changed,
                             bool newerRevision) {
    ReminderFields merged = local;
    if (changed.text) merged.text = incoming.text;
    if (changed.interval) merged.interval = incoming.interval;
    if (changed.when) {
        merged.due = incoming.due;
        merged.repeat = incoming.repeat;
    }
    // Without a status change, a newer revision can reopen a finished reminder but cannot finish
    // an open one.
    if (changed.status || (newerRevision && local.finished && !incoming.finished)) merged.finished = incoming.finished;
    // A series that ended over there ends here too.
    if (changed.when && incoming.finished && !incoming.repeat.series.empty()) merged.finished = true;
    return merged;
}
