// SPDX-License-Identifier: MIT
#include "stopwatch/lap_log.h"

#include "stopwatch/time_log.h"
#include "stopwatch/time_text.h"

namespace lapsa {

// Turns the lap into text with LapText, then passes it to WriteTimeLog as a C string.
void LogFinishedLap(uint32_t lapMs) { WriteTimeLog("last time is %s", LapText(lapMs).c_str()); }

}  // namespace lapsa
