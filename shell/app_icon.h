// SPDX-License-Identifier: MIT
// The application's icon, read from the skin when first needed: the 250-pixel picture
// costs a decode and a large window property per window, and no frame shows it.
#pragma once

#include <QIcon>

// Reads the icon and makes it every window's; a null icon when the picture is missing.
QIcon LoadApplicationIcon();
