// SPDX-License-Identifier: MIT
#include "reminders/task_list_undo.h"

std::optional<TaskListUndo::Step> TaskListUndo::Take() {
    if (m_steps.empty()) return std::nullopt;
    // Moved out first, as pop_back destroys the element.
    Step step = std::move(m_steps.back());
    m_steps.pop_back();
    return step;
}

NoticeStore::Written UndoInStore(NoticeStore& store, const TaskListUndo::Step& step, sNotice& stored) {
    if (step.kind == TaskListUndo::Kind::Deleted) {
        stored = step.notice;
        return store.Restore(step.notice, WritePath::TaskListUndo) ? NoticeStore::Written::Stored
                                                                    : NoticeStore::Written::Failed;
    }
    std::optional<sNotice> now;
    if (!store.Find(step.notice.ID, now)) return NoticeStore::Written::Failed;
    if (!now) return NoticeStore::Written::ChangedElsewhere;
    stored = *now;
    stored.isOver = step.notice.isOver;
    if (now->noticeTime == step.after.noticeTime) stored.noticeTime = step.notice.noticeTime;
    return store.UpdateIfUnchanged(*now, stored, WritePath::TaskListUndo);
}
