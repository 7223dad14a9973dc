// SPDX-License-Identifier: MIT
#include "sync/todo_fields.h"

// Compares reminders field by field as bit masks and merges two edited copies against the agreed
// one. MergeTodo starts from the remote values and overlays the fields that only the local side
// changed, so the server wins wherever both did.
unsigned ChangedFields(const TodoFields& a, const TodoFields& b) {
    unsigned changed = 0;
    if (a.summary != b.summary) changed |= kSummary;
    if (a.due != b.due) changed |= kDue;
    if (a.interval != b.interval) changed |= kInterval;
    if (a.completed != b.completed) changed |= kCompleted;
    return changed;
}

const char* TodoFieldName(TodoField field) {
    switch (field) {
    case kSummary: return "text";
    case kDue: return "due time";
    case kInterval: return "interval";
    case kCompleted: return "finished";
    }
    return "";
}

TodoMerge MergeTodo(const std::optional<TodoFields>& agreed, const TodoFields& local, const TodoFields& remote) {
    TodoMerge result;
    result.merged = remote;
    const unsigned differ = ChangedFields(local, remote);
    if (!agreed) {
        result.merged.completed = local.completed || remote.completed;
        // Without an agreed copy, each differing field except completed counts as a conflict.
        result.conflicts = differ & ~kCompleted;
        result.localLost = local;
        return result;
    }
    const unsigned localChanged = ChangedFields(*agreed, local);
    const unsigned remoteChanged = ChangedFields(*agreed, remote);
    // If local changed summary and due (3) and remote changed due (2), takeLocal is 1: only the
    // summary is taken.
    const unsigned takeLocal = localChanged & ~remoteChanged;
    if (takeLocal & kSummary) result.merged.summary = local.summary;
    if (takeLocal & kDue) result.merged.due = local.due;
    if (takeLocal & kInterval) result.merged.interval = local.interval;
    if (takeLocal & kCompleted) result.merged.completed = local.completed;
    // Both sides changing a field to the same value is no conflict, hence the mask with differ.
    result.conflicts = localChanged & remoteChanged & differ;
    result.localLost = local;
    return result;
}
