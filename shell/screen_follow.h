// SPDX-License-Identifier: MIT
// Where the cloud stands among the screens: its start place on the primary screen, and
// back there when the screens change so that none shows it any more.
#pragma once

#include <functional>

#include <QObject>
#include <QRect>

class QWidget;

// The cloud's start place for a picture of `size`: on the primary screen, at its right edge.
QRect StartPlaceOnPrimaryScreen(QSize size);

class ScreenFollow : public QObject {
    Q_OBJECT

public:
    // `placeAtStart` puts `window` back at its start place.
    ScreenFollow(QWidget* window, std::function<void()> placeAtStart);

private:
    void KeepOnAScreen();

    QWidget* m_window;
    std::function<void()> m_placeAtStart;
};
