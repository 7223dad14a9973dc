// SPDX-License-Identifier: MIT
// The very first start: one notification on how to bring the hidden cloud back, through
// the helper's status notifications. Said again at a later start only when no
// notification server took it.
#pragma once

struct WaysBack;

void TellWaysBackOnFirstStart(const WaysBack& ways);
