// SPDX-License-Identifier: MIT
// Windows that take the keyboard only when the user turns to them: a press of a mouse
// button on them, or Tab from another of them. Shown, shown again, or left behind by a
// window that closes, they do not take it by themselves (the window manager is told that
// they refuse it), so keys meant for another window, such as a second Enter after a
// pop-up's answer, or a key still held from it, never reach them. Once the user has left
// them, they refuse the keyboard again.
#pragma once

class QWidget;

// Before `window` is first shown; on X11 (XWayland too), where window managers give windows
// the focus of their own accord.
void TakeFocusOnlyFromTheUser(QWidget& window);

// The user hands the keyboard to `window` (Tab from another of these windows): it may
// take it now.
void LetUserFocus(QWidget& window);
