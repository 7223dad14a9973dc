// SPDX-License-Identifier: MIT
// How to bring the hidden cloud back, as far as this desktop allows: the held left button
// where it can be seen, the tray icon where there is a tray, and a second start always.
// Said once on the very first start and in 关于 (About).
#pragma once

#include <QString>

struct WaysBack {
    bool heldButton = true;  // the held left button is seen over other programs' windows
    bool trayIcon = false;   // the helper's icon is on a tray
};

// One sentence per way, each on a line of its own.
QString WaysBackText(const WaysBack& ways);
