// SPDX-License-Identifier: MIT
// Every way a reminder is written, and where that write comes from. A calendar server is
// told what the user changed and nothing else: the sync state's triggers act on the
// origin a write declares (docs/ARCHITECTURE.md, "Write paths"), never on which columns
// it happens to name. A writer that declares nothing (sqlite3, an older program) counts
// as the user's.
#pragma once

enum class WritePath {
    CliAdd,
    CliEdit,
    CliDone,
    CliDelete,
    CliSnooze,
    Dialog,           // the reminder dialog: a new reminder, or an edit from the task list
    QuickAdd,         // the quick add's line
    TaskList,         // the task list: 完成任务 (Done; Space), 删除 (Delete)
    TaskListUndo,     // the task list's 撤销 (Undo)
    PopupFinish,      // the pop-up's 完成任务, and its edits of the text or the interval
    PopupReschedule,  // the pop-up's 继续执行 (Continue) and its later choices, nagging
    NotificationFinish,
    NotificationLater,
    RepeatWindow,
    Import,  // a calendar file
    Sync,    // the sync's own writes of what came from the server
};

enum class WriteOrigin {
    User,             // the user's change: it goes to the server
    LocalReschedule,  // only the due time moves, and that stays here; any other field changed still goes
    Sync,             // already agreed with the server
};

constexpr WriteOrigin OriginOf(WritePath path) {
    switch (path) {
    case WritePath::CliAdd:
    case WritePath::CliEdit:
    case WritePath::CliDone:
    case WritePath::CliDelete:
    case WritePath::Dialog:
    case WritePath::QuickAdd:
    case WritePath::TaskList:
    case WritePath::TaskListUndo:
    case WritePath::PopupFinish:
    case WritePath::NotificationFinish:
    case WritePath::RepeatWindow:
    case WritePath::Import: return WriteOrigin::User;
    // Rescheduling by the pop-up, by its notification and by tavro snooze is one rule.
    case WritePath::CliSnooze:
    case WritePath::PopupReschedule:
    case WritePath::NotificationLater: return WriteOrigin::LocalReschedule;
    case WritePath::Sync: return WriteOrigin::Sync;
    }
    return WriteOrigin::User;
}

// The word the triggers read (table SYNC_WRITE_ORIGIN).
constexpr const char* OriginWord(WriteOrigin origin) {
    switch (origin) {
    case WriteOrigin::User: return "user";
    case WriteOrigin::LocalReschedule: return "local";
    case WriteOrigin::Sync: return "sync";
    }
    return "user";
}
