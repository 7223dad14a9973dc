// SPDX-License-Identifier: MIT
// What the task list can bring back with "撤销" (Ctrl+Z) while it is open: the reminders
// finished or deleted there, the latest first. No Qt.
#pragma once

#include <optional>
#include <vector>

#include "data/notice.h"
#include "data/notice_store.h"

class TaskListUndo {
public:
    enum class Kind { Finished, Deleted };
    struct Step {
        Kind kind;
        sNotice notice;  // as it was listed, before the change
        sNotice after;   // Finished: as the finish stored it
    };

    void Record(Kind kind, const sNotice& notice, const sNotice& after = {}) {
        m_steps.push_back({kind, notice, after});
    }
    void Record(const Step& step) { m_steps.push_back(step); }
    bool Empty() const { return m_steps.empty(); }
    // The latest change, taken off; nullopt when there is none.
    std::optional<Step> Take();

private:
    std::vector<Step> m_steps;
};

// Undoes `step` in `store`, and `stored` is the reminder as the store then holds it.
// A finish is taken back and nothing else: the reminder is pending again (a repeating one
// back at the occurrence it had, unless it was moved since), and whatever changed it
// meanwhile (a rename from the calendar server) stays. A deleted one is stored again
// under its own ID, which finds its repeat rule and its calendar task again.
NoticeStore::Written UndoInStore(NoticeStore& store, const TaskListUndo::Step& step, sNotice& stored);
