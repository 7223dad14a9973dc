// SPDX-License-Identifier: MIT
// What a reset writes to the lap log.
#pragma once

#include <cstdint>

namespace lapsa {

// Logs "last time is hh:mm:ss " for a finished lap of `lapMs` milliseconds.
void LogFinishedLap(uint32_t lapMs);

}  // namespace lapsa
