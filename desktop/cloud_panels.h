// SPDX-License-Identifier: MIT
// The cloud, its search panel and its tool strip as parts of one window, where the
// compositor would not keep separate windows together (Wayland).
#pragma once

class QWidget;

#include <QRect>

// Makes both panels children of `cloud` at their places in the cloud's coordinates,
// widens the cloud's input shape to take them in, and lets drags that start on the cloud
// or the panel's empty part move the one window. `systemMove` hands the drag to the
// compositor (native Wayland, where no client moves its own window).
void EmbedPanelsInCloud(QWidget* cloud, QWidget* searchPanel, const QRect& searchPlace, QWidget* toolStrip,
                        const QRect& toolPlace, bool systemMove);
