// SPDX-License-Identifier: MIT
// The floating widget's auto show/hide, one 100 ms tick at a time. No Qt here.
#pragma once

#include <atomic>

#include "reminders/stay_visible_flag.h"

struct AutoTickInput {
    bool visible = false;         // the widget is shown
    bool pointerInside = false;   // the pointer is within the widget's window rectangle
    bool leftButtonDown = false;  // the left button is held (as the X server sees it)
};

enum class AutoTickAction { None, HideAll, ShowAll };

class AutoVisibility {
public:
    static constexpr long kHideAfterTicks = 100;  // ten seconds
    static constexpr int kShowAfterTicks = 10;    // shown on the eleventh tick held

    // One tick. `stayVisible` is the process-wide flag; a pointer visit sets it.
    AutoTickAction Tick(const AutoTickInput& in, StayVisibleFlag& stayVisible);

    // TRUE adds one, FALSE restarts the idle count; also called when the search text changes.
    void UpdateIdleTicks(bool increment);

    void Reset() {
        m_nHoldTicks = 0;
        m_nIdleTicks.store(0);
    }

    long IdleTicks() const { return m_nIdleTicks.load(); }
    int HoldTicks() const { return m_nHoldTicks; }

private:
    int m_nHoldTicks = 0;
    std::atomic<long> m_nIdleTicks{0};
};
