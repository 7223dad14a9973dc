// SPDX-License-Identifier: MIT
// Driving windows that wait in local event loops, without ever hanging a test.
#pragma once

#include <functional>

#include <QApplication>
#include <QList>
#include <QWidget>

// The visible top-level windows of type T.
template <typename T>
QList<T*> VisibleWindows() {
    QList<T*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* typed = qobject_cast<T*>(window); typed && typed->isVisible()) found.append(typed);
    }
    return found;
}

// The text of the message box shown over `window`, which is then closed; empty when none shows.
QString TakeMessage(QWidget& window);

// Calls `step` with the first widget `find` returns, polling for up to five seconds; when
// nothing turns up, `giveUp` runs so that the loop the test waits in can end.
void WhenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> step, std::function<void()> giveUp);
