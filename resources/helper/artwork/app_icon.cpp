// SPDX-License-Identifier: MIT
#include <QLinearGradient>
#include <QPainter>

#include "artwork.h"

// A white cloud on a sky tile with an amber bell: the floating helper and its
// reminders.
QImage PaintAppIcon(int size) {
    // Every measure below is a fraction of this, so the drawing keeps its proportions at 16 pixels
    // as at 256.
    const double s = size;
    QImage image = TransparentImage(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF tile(s * 0.04, s * 0.04, s * 0.92, s * 0.92);
    QLinearGradient sky(0, tile.top(), 0, tile.bottom());
    sky.setColorAt(0, QColor(120, 196, 255));
    sky.setColorAt(1, QColor(42, 114, 226));
    // Stays in force to the end, so the discs and the bell get no outline either.
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(tile, s * 0.2, s * 0.2);

    const QRectF cloudBox(s * 0.11, s * 0.2, s * 0.78, s * 0.52);
    const QPainterPath cloud = CloudPath(cloudBox);
    // The shadow has its own layer because the blur works on a whole image and would soften the
    // tile as well.
    QImage shadow = TransparentImage(size, size);
    {
        // The inner block ends this painter before BlurImage writes to the pixels.
        QPainter sp(&shadow);
        sp.setRenderHint(QPainter::Antialiasing);
        sp.translate(0, s * 0.02);
        sp.fillPath(cloud, QColor(10, 40, 100, 90));
    }
    // Integer division: 250 gives radius 3, and 16 gives 0, which is raised to 1.
    BlurImage(shadow, qMax(1, size / 80));
    p.drawImage(0, 0, shadow);
    QLinearGradient white(0, cloudBox.top(), 0, cloudBox.bottom());
    white.setColorAt(0, QColor(255, 255, 255));
    white.setColorAt(1, QColor(222, 234, 248));
    p.fillPath(cloud, white);

    const QPointF badgeCentre(s * 0.70, s * 0.68);
    const double badgeRadius = s * 0.17;
    p.setBrush(QColor(255, 255, 255));
    // This disc, 0.195 of the size in radius, shows around the amber one of 0.17 as a white ring.
    p.drawEllipse(badgeCentre, badgeRadius + s * 0.025, badgeRadius + s * 0.025);
    QLinearGradient amber(0, badgeCentre.y() - badgeRadius, 0, badgeCentre.y() + badgeRadius);
    amber.setColorAt(0, QColor(255, 196, 64));
    amber.setColorAt(1, QColor(236, 140, 10));
    p.setBrush(amber);
    p.drawEllipse(badgeCentre, badgeRadius, badgeRadius);
    const double bell = badgeRadius * 1.5;
    p.setBrush(Qt::white);
    p.drawPath(BellPath(QRectF(badgeCentre.x() - bell / 2, badgeCentre.y() - bell / 2 + s * 0.005, bell, bell)));
    return image;
}
