// SPDX-License-Identifier: MIT
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "artwork.h"

// The search panel covers (45, 75)-(250, 155) of the cloud and the tool strip
// (265, 60)-(280, 120): both lie well inside the silhouette, so the panel's
// background is solid cloud and the strip looks set on the cloud's right puff.
QPainterPath CloudPath(const QRectF& bounds) {
    QPainterPath design;
    design.setFillRule(Qt::WindingFill);
    design.addRoundedRect(QRectF(16, 96, 276, 88), 44, 44);
    const struct {
        double x, y, r;
    } puffs[] = {{66, 110, 48}, {114, 76, 46}, {170, 60, 52}, {238, 88, 52}, {258, 124, 36}};
    for (const auto& p : puffs) design.addEllipse(QPointF(p.x, p.y), p.r, p.r);
    design = design.simplified();
    QTransform scale;
    scale.translate(bounds.x(), bounds.y());
    scale.scale(bounds.width() / 300.0, bounds.height() / 200.0);
    return scale.map(design);
}

QImage PaintCloud(int scale) {
    const QRectF box(0, 0, 300, 200);
    const QPainterPath cloud = CloudPath(box);
    QImage image = TransparentImage(300, 200, scale);

    // A soft shadow under the cloud, for desktops with a compositor.
    QImage shadow = TransparentImage(300, 200, scale);
    {
        QPainter p(&shadow);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(0, 3);
        p.fillPath(cloud, QColor(40, 70, 110, 80));
    }
    BlurImage(shadow, 2 * scale);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(0, 0, shadow);

    QLinearGradient body(0, 8, 0, 184);
    body.setColorAt(0.0, QColor(255, 255, 255));
    body.setColorAt(0.55, QColor(246, 250, 254));
    body.setColorAt(1.0, QColor(218, 230, 245));
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillPath(cloud, body);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // Light from the upper left.
    p.save();
    p.setClipPath(cloud);
    QRadialGradient light(QPointF(130, 40), 120);
    light.setColorAt(0.0, QColor(255, 255, 255, 200));
    light.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillPath(cloud, light);
    p.restore();

    // The rim reads on white desktops and gives the edge its partial alpha.
    p.setPen(QPen(QColor(150, 178, 210, 210), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cloud);
    return image;
}
