// SPDX-License-Identifier: MIT
// A plain desktop notification about the helper itself (a sync that keeps failing),
// through the freedesktop Notifications interface. Without a session bus or a
// notification server nothing happens.
#pragma once

#include <QString>

// User-interface thread only.
void AnnounceHelperStatus(const QString& text);
