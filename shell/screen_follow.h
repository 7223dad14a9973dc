// SPDX-License-Identifier: MIT
// Where the cloud stands among the screens: its start place on the primary screen, and
// back inside a screen's available area when the screens change (one goes, comes, is
// resized, or gets a panel) so that too little of it would show.
#pragma once

#include <functional>

#include <QObject>
#include <QPoint>
#include <QRect>

class QScreen;
class QWidget;

// The cloud's start place for a picture of `size`: on the primary screen, at its right edge.
QRect StartPlaceOnPrimaryScreen(QSize size);

class ScreenFollow : public QObject {
    Q_OBJECT

public:
    // `moveTo` moves `window`, and what goes with it, to a new top-left corner.
    ScreenFollow(QWidget* window, std::function<void(QPoint)> moveTo);

private:
    void Follow(QScreen* screen);
    // Once for the changes that come together (a new mode changes several screens).
    void KeepOnAScreenSoon();
    void KeepOnAScreen();

    QWidget* m_window;
    std::function<void(QPoint)> m_moveTo;
    bool m_pending = false;
};
