// SPDX-License-Identifier: MIT
#include "access/focus_handover.h"

#include <QWidget>

#include "access/user_focus.h"

void HandTabFocusTo(QWidget& target, bool forward) {
    QWidget* window = target.window();
    LetUserFocus(*window);
    // A keyboard move: styles and picture buttons then show where the focus is.
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    window->activateWindow();
    target.setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}
