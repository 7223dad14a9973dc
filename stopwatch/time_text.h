// SPDX-License-Identifier: MIT
// The two ways the stopwatch writes a span of milliseconds.
#pragma once

#include <cstdint>
#include <string>

namespace lapsa {

// "hh:mm:ss mmm" for the running display. Hours grow past two digits, never wrap.
std::string DisplayText(uint32_t elapsedMs);

// "hh:mm:ss " (trailing blank) for a finished lap; milliseconds are cut, not rounded.
std::string LapText(uint32_t elapsedMs);

}  // namespace lapsa
