// SPDX-License-Identifier: MIT
// The fields of a reminder that travel to and from a calendar server, and their merge
// against the last copy both sides agreed on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TodoFields {
    std::string summary;
    int32_t due = 0;        // UTC seconds
    int32_t interval = -1;  // seconds between pop-ups; -1 none
    bool completed = false;

    bool operator==(const TodoFields&) const = default;
};

enum TodoField : unsigned { kSummary = 1, kDue = 2, kInterval = 4, kCompleted = 8 };

// The fields in which `a` and `b` differ.
unsigned ChangedFields(const TodoFields& a, const TodoFields& b);
const char* TodoFieldName(TodoField field);

struct TodoMerge {
    TodoFields merged;
    unsigned conflicts = 0;  // changed on both sides to different values: the server's won
    TodoFields localLost;    // the local values of those fields, to report
};

// A field changed on one side since `agreed` takes that side's value; changed on both,
// the server's. Without an agreed copy (a first sync linking equal UIDs) the server's
// values stand, but a finished task stays finished.
TodoMerge MergeTodo(const std::optional<TodoFields>& agreed, const TodoFields& local, const TodoFields& remote);
