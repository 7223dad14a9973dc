// SPDX-License-Identifier: MIT
#include "shell/auto_tick_schedule.h"

#include <algorithm>

void AutoTickSchedule::Start(int64_t startMs, bool pressesReported) {
    m_originMs = startMs;
    m_nextMs = startMs + kPeriodMs;
    m_lastTickMs = startMs;
    m_running = true;
    m_started = true;
    m_pressesReported = pressesReported;
}

int64_t AutoTickSchedule::GridTickAtOrAfter(int64_t nowMs) const {
    const int64_t elapsed = std::max<int64_t>(nowMs - m_originMs, 0);
    return m_originMs + (elapsed + kPeriodMs - 1) / kPeriodMs * kPeriodMs;
}

void AutoTickSchedule::Wake(int64_t nowMs) {
    if (!m_started || m_running) return;
    m_running = true;
    // A wake on a tick's own moment gets that tick, unless it has run already.
    m_nextMs = std::max(GridTickAtOrAfter(nowMs), m_lastTickMs + kPeriodMs);
}

void AutoTickSchedule::Ticked(const AutoTickInput& in, AutoTickAction action, bool stayVisible, int64_t nowMs) {
    m_lastTickMs = m_nextMs;
    const bool restingShown = in.visible && stayVisible;
    const bool restingHidden = !in.visible && !in.leftButtonDown && m_pressesReported;
    if (action == AutoTickAction::None && (restingShown || restingHidden)) {
        m_running = false;
        return;
    }
    // A late tick skips the ones it missed, as a periodic timer would.
    m_nextMs = std::max(m_nextMs + kPeriodMs, GridTickAtOrAfter(nowMs + 1));
}
