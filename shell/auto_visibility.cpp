// SPDX-License-Identifier: MIT
#include "shell/auto_visibility.h"

// Turns each tick's input into hide, show or nothing: Tick counts idle ticks through
// UpdateIdleTicks while shown, and held-button ticks while hidden.
void AutoVisibility::UpdateIdleTicks(bool increment) {
    if (increment) {
        ++m_nIdleTicks;
    } else {
        m_nIdleTicks.store(0);
    }
}

AutoTickAction AutoVisibility::Tick(const AutoTickInput& in, StayVisibleFlag& stayVisible) {
    if (in.visible) {
        m_nHoldTicks = 0;
        if (in.pointerInside) stayVisible.store(1);
        // A set flag zeroes the count rather than pausing it, so hiding takes 100 unbroken ticks
        // with the flag clear.
        UpdateIdleTicks(stayVisible.load() == 0);
        if (m_nIdleTicks.load() >= kHideAfterTicks) {
            UpdateIdleTicks(false);
            return AutoTickAction::HideAll;
        }
        return AutoTickAction::None;
    }
    m_nHoldTicks = in.leftButtonDown ? m_nHoldTicks + 1 : 0;
    if (m_nHoldTicks > kShowAfterTicks) {
        UpdateIdleTicks(false);
        m_nHoldTicks = 0;
        return AutoTickAction::ShowAll;
    }
    return AutoTickAction::None;
}
