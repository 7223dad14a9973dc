// SPDX-License-Identifier: MIT
// The task list's "开机启动" (Start at login) radio button: it shows whether the run-at-login entry is
// there, and a click switches the entry, not the button.
#pragma once

#include <QRadioButton>

class RunAtLoginButton : public QRadioButton {
    Q_OBJECT

public:
    explicit RunAtLoginButton(const QString& text, QWidget* parent = nullptr);

    // Checked when the entry is there.
    void ShowEntryState();
    // Removes the entry when it is there, else writes it; then shows what is there, also
    // when it could not be changed.
    void SwitchEntry();

protected:
    // Only the entry's state checks the button.
    void nextCheckState() override {}
};
