// SPDX-License-Identifier: MIT
// The scheduler's alarm clock: it rings at the next time the scheduler must look at the
// store, on the wall clock, and at once when the clock is set or the machine resumes from
// suspend, so that a reminder due meanwhile comes within moments and nothing polls.
#pragma once

#include <cstdint>
#include <functional>

// User-interface thread, where the alarm is watched: `onRing` runs there on each ring.
// Does nothing without an application; a second call replaces the first.
void StartDueAlarm(std::function<void()> onRing);
void StopDueAlarm();

// Any thread: the alarm rings at `seconds` since the epoch (at once when that has passed),
// in place of the time set before.
void ArmDueAlarm(int32_t seconds);
