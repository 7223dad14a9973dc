// SPDX-License-Identifier: MIT
// Names both directions of the calendar code agree on.
#pragma once

// Our own property: the repeat interval in seconds, read back exactly.
inline constexpr const char* kIntervalProperty = "X-TAVRO-INTERVAL";
