// SPDX-License-Identifier: MIT
// When a new reminder first pops up, as `tavro add` and the helper's quick add make one.
// No Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/reminder_finish.h"

// At `at` exactly when a time is given, else one interval from now (none for "不提醒" (No reminder)); a
// repeating one (`series` not null) whose time has come already at its next occurrence,
// where that can be worked out.
int32_t FirstPopUp(std::optional<int32_t> at, int32_t interval, const std::string* series, int32_t now,
                   const NextOccurrenceFn& next);
