// SPDX-License-Identifier: MIT
// One reminder merged with the server's copy of it: the calendar's merge rule
// (reminder_merge.h) against the last agreed copy, the changes made here found against
// the fields both sides last agreed on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calendar/component_prints.h"
#include "calendar/reminder_mapping.h"
#include "data/sync_store.h"

// The fields as an agreement keeps them.
SyncAgreedFields AgreedOf(const ReminderFields& fields);
// Which fields `local` changed since `agreed` (`when`: the due time, `status`: finished).
ChangedFields LocalChanges(const SyncAgreedFields& agreed, const ReminderFields& local);

struct SyncSides {
    ReminderFields local;
    // Null: a reminder here and a task there meet for the first time by their UID.
    std::optional<SyncAgreedFields> agreed;
    bool changedHere = false;  // the user changed the reminder since the agreement
    ReminderFields remote;
    ChangedFields remoteChanged;  // since the last agreed copy (component prints)
};

struct SyncMerge {
    ReminderFields merged;  // what the reminder becomes here
    // The agreement with the server's copy: where `merged` differs from it, a change made
    // here is still to be sent.
    SyncAgreedFields agreed;
    std::vector<ReminderField> conflicts;  // fields changed on both sides; the server's value stands
};

// A field changed on one side takes that side's value; changed on both, the server's.
// Finished wins over pending unless the server reopened the task: a newer revision that
// left the status alone reopens nothing, since other clients revise a task at every edit.
// At a first meeting the server's values stand, but a finished reminder stays finished.
SyncMerge MergeWithServer(const SyncSides& sides);
