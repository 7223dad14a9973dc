// SPDX-License-Identifier: MIT
// The settings window, opened from the tray (设置…, Settings…): whether a due reminder rings and
// what (a sound of the sound theme or a file, with 试听 (Try) to hear it), which "later" choices
// its notification offers, the interval preselected in a new reminder made from the tray,
// the quick add's key combination (on Wayland, how to bind it in the desktop instead),
// and starting at login. "确定" (OK) keeps the choices (user_settings.h, and the autostart
// entry), "取消" (Cancel) and Escape leave everything as it was.
#pragma once

#include <memory>
#include <vector>

#include <QDialog>

#include "desktop/alarm_sound.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QKeySequenceEdit;
class QLabel;
class QPushButton;
class QVBoxLayout;

class SettingsWindow : public QDialog {
    Q_OBJECT

public:
    explicit SettingsWindow(QWidget* parent = nullptr);
    ~SettingsWindow() override;

    // Another part of the helper adds a section of its own here, above the buttons: the
    // sync account's section (同步设置, Sync settings) of the CalDAV sync belongs here, wired from app/.
    void AddSection(QWidget* section);

    QCheckBox* m_sound = nullptr;
    QComboBox* m_ring = nullptr;  // the theme's sounds, then a file of the user's
    QPushButton* m_tryRing = nullptr;
    std::vector<QCheckBox*> m_snooze;  // in the order of SnoozeChoices()
    QComboBox* m_trayInterval = nullptr;
    QKeySequenceEdit* m_quickAddKeys = nullptr;
    QLabel* m_quickAddState = nullptr;
    QCheckBox* m_runAtLogin = nullptr;
    QDialogButtonBox* m_buttons = nullptr;

    // The sound chosen now, as the ring would play it.
    ReminderSound ChosenRing() const;
    // Shows `file` as the ring's file entry and chooses it.
    void ChooseRingFile(const QString& file);

    void accept() override;
    void done(int result) override;

private:
    QWidget* MakeRingRow(QWidget* parent);
    QWidget* MakeQuickAddSection();
    void OnRingChosen(int index);
    void TryRing();
    void ShowQuickAddState();
    void ShowStored();

    QVBoxLayout* m_layout = nullptr;
    int m_ringBefore = 0;  // the entry chosen before "自选文件…" (Choose a file…)
    std::unique_ptr<AlarmSound> m_trial;
};

// Opens the settings window, or brings the open one to the front. User-interface thread.
void OpenSettingsWindow();
