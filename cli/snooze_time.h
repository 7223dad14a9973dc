// SPDX-License-Identifier: MIT
// When `tavro snooze ID WHEN` puts a reminder off to, as the "later" choices of its
// notification do: a delay (10m, 1h, 2d), a later choice's own word (tomorrow-9) or any
// TIME that --at takes ("tomorrow 9:00", 17:30, ...), as one word or as the words after
// the ID.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `words` read against `now`. False with `error` for anything else.
bool ParseSnoozeTime(const std::vector<std::string>& words, int32_t now, int32_t& seconds, std::string& error);
