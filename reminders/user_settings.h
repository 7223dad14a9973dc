// SPDX-License-Identifier: MIT
// What the user chose in the settings window (设置…, Settings…), kept in a settings file of its own,
// $XDG_CONFIG_HOME/tavro/TavroHelper.conf (INI through QSettings), never in config.db.
// A missing file, key or unreadable value gives the default, which is how the helper
// behaved before there were settings. Starting at login is not kept here: the autostart
// entry itself says whether it is on.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include "data/snooze_choice.h"
#include "desktop/alarm_sound.h"

// The quick add's key combination unless the user chose another, or none.
inline constexpr char kDefaultQuickAddKeys[] = "Ctrl+Alt+R";

struct UserSettings {
    bool sound = true;                                                 // ring for a due reminder
    ReminderSound ring;                                                // and what rings
    std::vector<SnoozeChoice> snoozeChoices = DefaultSnoozeChoices();  // the notification's "later" buttons
    int32_t trayReminderInterval = 300;  // preselected in a new reminder made from the tray
    // The quick add's key combination for the whole desktop, in QKeySequence's portable
    // text; empty for none.
    QString quickAddKeys = QString::fromLatin1(kDefaultQuickAddKeys);

    bool operator==(const UserSettings&) const = default;
};

QString UserSettingsPath();
UserSettings LoadUserSettings();

// Whether the very first start's word on the ways back to the cloud has been said, kept
// in the same file (a start of its own, not a choice of the settings window).
bool WaysBackTold();
void MarkWaysBackTold();
// False when the file could not be written. A file too damaged to read is kept aside as
// TavroHelper.conf.bad first.
bool SaveUserSettings(const UserSettings& settings);
