// SPDX-License-Identifier: MIT
// The four states of a picture button, named by its two flags. No Qt here.
#pragma once

// 0 normal, 1 checked, 2 pointer over, 3 pointer over and checked.
constexpr int StateIndex(bool hover, bool checked) { return 2 * (hover ? 1 : 0) + (checked ? 1 : 0); }

inline constexpr int kButtonStateCount = 4;
