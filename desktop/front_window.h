// SPDX-License-Identifier: MIT
// Bringing a window the user must see to the front: above the always-on-top cloud, inside
// the screen's available area, past a window manager's focus-stealing prevention where it
// can be done, and marked urgent where it cannot.
#pragma once

#include <QString>

class QWidget;

// Shows, raises and activates `window`. `activationToken` is a token the desktop handed
// over for this activation (a notification's action); empty when there is none. Should
// the window manager keep the focus elsewhere, the window asks for attention instead.
void BringToFront(QWidget* window, const QString& activationToken = {});
