// SPDX-License-Identifier: MIT
#include "stopwatch/time_text.h"

#include <cstdio>

namespace lapsa {
namespace {

// Splits an elapsed time into clock fields in one place, so that the running display and the lap
// text agree on hours, minutes and seconds.
struct Clock {
    unsigned hours, minutes, seconds, millis;
};

// The largest input, 4294967295 ms, gives 1193 h, 2 min, 47 s and 295 ms.
Clock Split(uint32_t elapsedMs) {
    const uint32_t s = elapsedMs / 1000;
    return {s / 3600, s % 3600 / 60, s % 60, elapsedMs % 1000};
}

}  // namespace

std::string DisplayText(uint32_t elapsedMs) {
    const Clock c = Split(elapsedMs);
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u %03u", c.hours, c.minutes, c.seconds, c.millis);
    return text;
}

std::string LapText(uint32_t elapsedMs) {
    const Clock c = Split(elapsedMs);
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u ", c.hours, c.minutes, c.seconds);
    return text;
}

}  // namespace lapsa
