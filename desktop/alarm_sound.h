// SPDX-License-Identifier: MIT
// The sound of a due reminder where the notification server plays none: the sound
// theme's event played through libcanberra, which is loaded when first played, so a
// helper whose reminders never ring pays nothing for it.
#pragma once

#include <memory>
#include <string>

// What a due reminder rings: a sound of the desktop's sound theme, by its name in the
// freedesktop sound naming, or a sound file of the user's in its place.
struct ReminderSound {
    std::string themeSound = "alarm-clock-elapsed";
    std::string file;  // when set, played instead of the theme's sound

    bool operator==(const ReminderSound&) const = default;
};

class AlarmSound {
public:
    virtual ~AlarmSound() = default;
    // Starts `sound` once, ending the one this object played before. False when it cannot
    // be played (no library, no sound device, no such sound or file).
    virtual bool Play(const ReminderSound& sound) = 0;
    // Ends what Play started and lets go of the sound device.
    virtual void Stop() = 0;
};

// libcanberra from the system, loaded at the first Play.
std::unique_ptr<AlarmSound> MakeCanberraSound();
