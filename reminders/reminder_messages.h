// SPDX-License-Identifier: MIT
// The short messages of the reminder windows. None of them runs a local event loop.
#pragma once

#include <functional>

class QString;
class QWidget;

// Shows `text` in a box window-modal to `over`; with no `over`, in a box of its own above
// the other windows.
void ShowReminderMessage(QWidget* over, const QString& text);

// Asks `question` in a box window-modal to `over` with Yes (the default) and No;
// `onYes` runs once the user has said yes.
void AskReminderQuestion(QWidget* over, const QString& question, std::function<void()> onYes);

// The store refused a write the user asked for ("提醒保存失败" (The reminder could not be saved.)).
void ShowStoreRefused(QWidget* over);

// The same from any thread, shown on the user-interface thread; nothing without a
// widget application.
void ShowStoreRefusedFromAnyThread();

// The user's change or answer was not stored, because another program changed or deleted
// the reminder since it was shown ("这条提醒已在别处更改，这次的更改未保存" (This reminder was changed
// elsewhere in the meantime; this change was not saved.)).
void ShowChangedElsewhere(QWidget* over);
void ShowChangedElsewhereFromAnyThread();
