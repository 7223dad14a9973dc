// SPDX-License-Identifier: MIT
#include "stopwatch/lap_clock.h"

#include <ctime>
#include <utility>

namespace lapsa {

// Reads the boot clock as a wrapping tick and measures laps as differences between two readings,
// so only the start tick is stored.
uint32_t BootTickCount() {
    timespec ts{};
    ::clock_gettime(CLOCK_BOOTTIME, &ts);
    // Summed in 64 bits, so the final cast is a plain modulo 2^32, as TicksBetween expects.
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

CLapClock::CLapClock(TickSource tick) : m_tick(std::move(tick)), m_dwLapStartTick(m_tick()) {}

uint32_t CLapClock::Elapsed() const { return TicksBetween(m_dwLapStartTick, m_tick()); }

uint32_t CLapClock::Restart() {
    const uint32_t previous = m_dwLapStartTick;
    // One reading both ends the old lap and starts the new one, so no time falls between them.
    m_dwLapStartTick = m_tick();
    return TicksBetween(previous, m_dwLapStartTick);
}

}  // namespace lapsa
