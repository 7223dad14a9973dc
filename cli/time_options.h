// SPDX-License-Identifier: MIT
// The values of --every and reminder IDs; --at is read as data/typed_time.h reads times.
#pragma once

#include <cstdint>
#include <string>

// Whole minutes from the interval list (5, 10, 15, 20, 30, 60) or "none" (-1).
bool ParseEveryOption(const std::string& text, int32_t& interval, std::string& error);

bool ParseReminderId(const std::string& text, int64_t& id, std::string& error);
