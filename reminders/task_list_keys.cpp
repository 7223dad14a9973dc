// SPDX-License-Identifier: MIT
#include "reminders/task_list_keys.h"

#include <QAbstractItemView>
#include <QKeyEvent>

TaskListKeys::TaskListKeys(QAbstractItemView* view) : QObject(view) {
    // Tab leaves the table for the dialog's other controls instead of walking its cells.
    view->setTabKeyNavigation(false);
    view->installEventFilter(this);
}

bool TaskListKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the numeric keypad arrives with KeypadModifier set; left in, it would fail the next
    // test and never edit.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    // Combinations such as Ctrl+Delete go on to the table, since false lets it handle the event.
    if (modifiers != Qt::NoModifier) return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // True ends the event here, so the table does not also act on the key.
    case Qt::Key_F2: emit editPressed(); return true;
    case Qt::Key_Delete: emit deletePressed(); return true;
    case Qt::Key_Space: emit finishPressed(); return true;
    default: return false;
    }
}
