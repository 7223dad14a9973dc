// SPDX-License-Identifier: MIT
// What the task list can bring back with "撤销" (Ctrl+Z) while it is open: the reminders
// finished or deleted there, the latest first. No Qt.
#pragma once

#include <optional>
#include <vector>

#include "data/notice.h"

class NoticeStore;

class TaskListUndo {
public:
    enum class Kind { Finished, Deleted };
    struct Step {
        Kind kind;
        sNotice notice;  // as it was listed, before the change
    };

    void Record(Kind kind, const sNotice& notice) { m_steps.push_back({kind, notice}); }
    bool Empty() const { return m_steps.empty(); }
    // The latest change, taken off; nullopt when there is none.
    std::optional<Step> Take();

private:
    std::vector<Step> m_steps;
};

// Undoes `step` in `store`: a finished reminder is pending again as it was listed (a
// repeating one back at the occurrence it had), a deleted one is stored again under its
// own ID, which finds its repeat rule again. False when the store refused.
bool UndoInStore(NoticeStore& store, const TaskListUndo::Step& step);
