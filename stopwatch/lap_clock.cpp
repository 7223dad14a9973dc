#include "stopwatch/lap_clock.h"

#include <utility>

namespace lapsa {

CLapClock::CLapClock(TickSource tick) : m_tick(std::move(tick)), m_dwLapStartTick(m_tick()) {}

uint32_t CLapClock::Elapsed() const { return TicksBetween(m_dwLapStartTick, m_tick()); }

uint32_t CLapClock::Restart() {
    const uint32_t previous = m_dwLapStartTick;
    m_dwLapStartTick = m_tick();
    return TicksBetween(previous, m_dwLapStartTick);
}

}  // namespace lapsa
