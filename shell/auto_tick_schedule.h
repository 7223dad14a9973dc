// SPDX-License-Identifier: MIT
// When the floating widget's 100 ms auto tick must run. No Qt here.
//
// A tick can change something only while the idle count runs towards the hide (shown,
// stay-visible flag clear) and while the left button is held with the widget hidden.
// After a tick that finds neither, the timer sleeps until an event that may leave that
// state wakes it: the flag cleared, the idle count restarted, the windows shown, a button
// pressed while hidden. The ticks it does run keep the fixed grid counted from the start,
// so they come exactly when those of a timer that never stops would come.
#pragma once

#include <cstdint>

#include "shell/auto_visibility.h"

class AutoTickSchedule {
public:
    static constexpr int64_t kPeriodMs = 100;

    // Runs from `startMs`, its first tick one period later. Without `pressesReported`
    // (nothing tells of a button press) the hidden widget has to keep asking.
    void Start(int64_t startMs, bool pressesReported);

    // An event that may leave a resting state: run again from the next tick of the grid.
    void Wake(int64_t nowMs);

    // No more ticks, not even on a wake, until the next Start.
    void Stop() { m_running = m_started = false; }
    bool Started() const { return m_started; }

    // After the tick due at NextTickMs(), run at `nowMs`, that saw `in` and did `action`,
    // with the flag as it is now.
    void Ticked(const AutoTickInput& in, AutoTickAction action, bool stayVisible, int64_t nowMs);

    bool Running() const { return m_running; }
    int64_t NextTickMs() const { return m_nextMs; }  // while running

private:
    int64_t GridTickAtOrAfter(int64_t nowMs) const;

    int64_t m_originMs = 0;
    int64_t m_nextMs = 0;
    int64_t m_lastTickMs = 0;  // the grid moment of the last tick run
    bool m_running = false;
    bool m_started = false;
    bool m_pressesReported = false;
};
