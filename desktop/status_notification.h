// SPDX-License-Identifier: MIT
// A plain desktop notification about the helper itself (a sync that keeps failing),
// through the freedesktop Notifications interface. Without a session bus or a
// notification server nothing happens.
#pragma once

#include <functional>

#include <QString>

// User-interface thread only. `shown` runs once a notification server has taken it.
void AnnounceHelperStatus(const QString& text, std::function<void()> shown = {});
