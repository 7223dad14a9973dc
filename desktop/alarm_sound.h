// SPDX-License-Identifier: MIT
// The sound of a due reminder where the notification server plays none: the sound
// theme's event played through libcanberra, which is loaded when first played, so a
// helper whose reminders never ring pays nothing for it.
#pragma once

#include <memory>

class AlarmSound {
public:
    virtual ~AlarmSound() = default;
    // Starts the sound theme's `eventId` once, ending the one this object played before.
    // False when it cannot be played (no library, no sound device, no such sound).
    virtual bool Play(const char* eventId) = 0;
    // Ends what Play started and lets go of the sound device.
    virtual void Stop() = 0;
};

// libcanberra from the system, loaded at the first Play.
std::unique_ptr<AlarmSound> MakeCanberraSound();
