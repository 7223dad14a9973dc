// SPDX-License-Identifier: MIT
#include "reminders/run_at_login_button.h"

#include "env/module_paths.h"

// Mirrors the startup shortcut: the checked state picks removal or creation, then is read again
// from the shortcut.
RunAtLoginButton::RunAtLoginButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
    // Otherwise sibling radio buttons would share one checked state with it.
    setAutoExclusive(false);
}

void RunAtLoginButton::ShowEntryState() { setChecked(HasStartupShortcut()); }

void RunAtLoginButton::SwitchEntry() {
    if (isChecked()) {
        RemoveStartupShortcut();
    } else {
        AddStartupShortcut();
    }
    ShowEntryState();
}
