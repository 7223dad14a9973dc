// SPDX-License-Identifier: MIT
// The lap in progress, counted on a 32-bit millisecond tick that wraps.
#pragma once

#include <cstdint>
#include <functional>

namespace lapsa {

// Milliseconds from a monotonic counter, cut to 32 bits. Injected so that tests
// can drive the counter through its wrap without waiting 49.7 days.
using TickSource = std::function<uint32_t()>;

// Milliseconds since boot, cut to 32 bits. It keeps counting while the machine
// sleeps, so a lap that spans a suspend is logged at its full length.
uint32_t BootTickCount();

// Ticks from `from` to `to`. Unsigned subtraction is modulo 2^32, so a wrap of the
// counter between the two never gives a negative or huge span.
constexpr uint32_t TicksBetween(uint32_t from, uint32_t to) { return to - from; }

class CLapClock {
public:
    // Starts the first lap at once.
    explicit CLapClock(TickSource tick);

    // Length of the lap so far.
    uint32_t Elapsed() const;

    // Ends the lap, starts the next one now, and gives the length of the one ended.
    uint32_t Restart();

private:
    TickSource m_tick;
    uint32_t m_dwLapStartTick;
};

}  // namespace lapsa
