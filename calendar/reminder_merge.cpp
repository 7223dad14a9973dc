// SPDX-License-Identifier: MIT
#include "calendar/reminder_merge.h"

ReminderFields MergeReminder(const ReminderFields& local, const ReminderFields& incoming, const ChangedFields& changed,
                             bool newerRevision) {
    ReminderFields merged = local;
    TakeFields(merged, incoming, changed);
    if (newerRevision && local.finished && !incoming.finished) merged.finished = incoming.finished;
    // A series that ended over there ends here too.
    if (changed.has(ReminderField::Repeat) && incoming.finished && !incoming.repeat.series.empty()) {
        merged.finished = true;
    }
    return merged;
}
