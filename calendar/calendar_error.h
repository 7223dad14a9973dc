// SPDX-License-Identifier: MIT
// Why a calendar file was refused: the line it happened on (from 1) and the reason.
#pragma once

#include <string>

struct CalendarError {
    int line = 0;
    std::string reason;
};
