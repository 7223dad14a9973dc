// SPDX-License-Identifier: MIT
// The three-way merge of one reminder: its fields here, the fields of an incoming copy
// (a file imported again, a server's copy), and which fields that copy changed since the
// last agreed one (component_prints.h).
#pragma once

#include "calendar/component_prints.h"
#include "calendar/reminder_mapping.h"

// A field the incoming copy changed since the agreed copy comes from it, whatever was
// done here (the other side's word wins a field both changed); any other field stays as
// it is here. A reminder finished here is revived only when the incoming copy reopened
// it: its status changed, or it is a newer revision (`newerRevision`: SEQUENCE or
// LAST-MODIFIED) that is not finished.
ReminderFields MergeReminder(const ReminderFields& local, const ReminderFields& incoming, const ChangedFields& changed,
                             bool newerRevision);
