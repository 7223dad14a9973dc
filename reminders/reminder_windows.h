// SPDX-License-Identifier: MIT
// What the tool panel calls to open and close the reminder windows. User-interface
// thread only.
//
// The opens never block that thread on g_lockNotice: they take it with a try, and while a
// scheduler pass holds it (a due reminder is shown) the open is queued and runs as soon
// as the pass has ended. Queued opens keep their order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

// Opens a reminder dialog for a new reminder (state 0); "提交" (Submit) stores it. `onClosed` runs
// once, when the dialog has closed or when CloseReminderWindows cancels the queued open.
// `interval` is preselected instead of the first one. Returns true when the dialog opened
// at once, false when the open was queued.
bool OpenNewNoticeDialog(std::function<void()> onClosed = {}, std::optional<int32_t> interval = {});

// Opens a task list; `onClosed` as above.
bool OpenTaskList(std::function<void()> onClosed = {});

// Opens the repeat window for a new repeating reminder; `onClosed` as above.
bool OpenRepeatWindow(std::function<void()> onClosed = {});

// Opens the quick add, or brings the open one to the front; a new reminder made there
// nags at `interval`. `onClosed` as above.
bool OpenQuickAdd(int32_t interval, std::function<void()> onClosed = {});

// The reminder dialog, task list, repeat window or quick add that is open, or a pop-up of
// a due reminder; null when none is.
QWidget* ShownReminderWindow();

// When the helper ends, after StopNoticeScheduler: cancels the queued opens and closes
// every reminder dialog, task list, repeat window and quick add without storing anything. Never close them with
// QWidget::close(): the close box means "继续执行" (Continue), which stores.
void CloseReminderWindows();
