// SPDX-License-Identifier: MIT
// A value a window paints and that changes on its own (a running stopwatch's time) made
// known to assistive technology: a label among the window's accessible children, named by
// the value's text, read at a modest rate and only while such technology listens. No
// widget stands for it, so nothing more is painted, or laid out, for it.
#pragma once

#include <functional>

#include <QRect>
#include <QString>

class QWidget;

struct ReadoutSource {
    std::function<QString()> text;  // the value as it is to be read now
    std::function<QRect()> place;   // where it is painted, in the window's coordinates
    QString description;            // what the value is
};

// Adds the readout to `window`; call before the window is first shown. It lives as long as
// the window. `periodMs`: how often the text is read again while something listens.
void AddAccessibleReadout(QWidget* window, ReadoutSource source, int periodMs = 1000);
