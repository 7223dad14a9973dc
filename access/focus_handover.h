// SPDX-License-Identifier: MIT
// Tab across windows: panels that are windows of their own still form one Tab order.
#pragma once

class QWidget;

// Gives `target`, in another window, the keyboard focus as Tab (forward) or Shift+Tab would,
// making its window the active one.
void HandTabFocusTo(QWidget& target, bool forward);
