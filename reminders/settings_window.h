// SPDX-License-Identifier: MIT
// The settings window, opened from the tray (设置…): whether a due reminder rings, which
// "later" choices its notification offers, the interval preselected in a new reminder
// made from the tray, and starting at login. "确定" keeps the choices (user_settings.h,
// and the autostart entry), "取消" and Escape leave everything as it was.
#pragma once

#include <vector>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QVBoxLayout;

class SettingsWindow : public QDialog {
    Q_OBJECT

public:
    explicit SettingsWindow(QWidget* parent = nullptr);

    // Another part of the helper adds a section of its own here, above the buttons: the
    // sync account's section (同步设置) of the CalDAV sync belongs here, wired from app/.
    void AddSection(QWidget* section);

    QCheckBox* m_sound = nullptr;
    std::vector<QCheckBox*> m_snooze;  // in the order of SnoozeChoices()
    QComboBox* m_trayInterval = nullptr;
    QCheckBox* m_runAtLogin = nullptr;
    QDialogButtonBox* m_buttons = nullptr;

    void accept() override;

private:
    void ShowStored();

    QVBoxLayout* m_layout = nullptr;
};

// Opens the settings window, or brings the open one to the front. User-interface thread.
void OpenSettingsWindow();
