// SPDX-License-Identifier: MIT
// Writing reminders as one iCalendar VCALENDAR with a VTODO each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/notice.h"

// `now` is the DTSTAMP of every to-do.
std::string WriteCalendar(const std::vector<sNotice>& notices, int32_t now);
