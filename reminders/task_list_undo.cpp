// SPDX-License-Identifier: MIT
#include "reminders/task_list_undo.h"

#include "data/notice_store.h"

std::optional<TaskListUndo::Step> TaskListUndo::Take() {
    if (m_steps.empty()) return std::nullopt;
    // Moved out first, as pop_back destroys the element.
    Step step = std::move(m_steps.back());
    m_steps.pop_back();
    return step;
}

bool UndoInStore(NoticeStore& store, const TaskListUndo::Step& step) {
    // Update rewrites a reminder the store still holds; a deleted one has to be put back by
    // Restore.
    return step.kind == TaskListUndo::Kind::Finished ? store.Update(step.notice) : store.Restore(step.notice);
}
