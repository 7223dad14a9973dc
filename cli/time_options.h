// SPDX-License-Identifier: MIT
// The values of --at, --every and reminder IDs, read as the reminder dialog reads its
// pickers and interval list.
#pragma once

#include <cstdint>
#include <string>

// "YYYY-MM-DD HH:MM[:SS]" in local time. False with `error` for a malformed or
// impossible date, or one whose due time (with any interval) would not fit the store.
bool ParseAtOption(const std::string& text, int32_t& seconds, std::string& error);

// Whole minutes from the interval list (5, 10, 15, 20, 30, 60) or "none" (-1).
bool ParseEveryOption(const std::string& text, int32_t& interval, std::string& error);

bool ParseReminderId(const std::string& text, int64_t& id, std::string& error);
