// SPDX-License-Identifier: MIT
// Draws lapsa's application icon, a stopwatch pictogram, as a PNG with alpha, 250 x 250
// or the size asked for. Usage: draw_icon <output.png> [size]. Run through render_icon.sh.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSize = 250;
constexpr QPointF kCentre(125, 142);
constexpr double kBodyRadius = 96;
constexpr double kFaceRadius = 80;

const QColor kCase(0x2b, 0x36, 0x45);
const QColor kFace(0xfb, 0xfa, 0xf5);
const QColor kHand(0xe0, 0x26, 0x1b);

// A point on the face: `angle` in degrees clockwise from twelve o'clock.
QPointF OnFace(double angle, double radius) {
    const double a = angle * M_PI / 180.0;
    return {kCentre.x() + radius * std::sin(a), kCentre.y() - radius * std::cos(a)};
}

void DrawButtons(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kCase);
    p.drawRect(QRectF(113, 28, 24, 24));              // stem of the crown
    p.drawRoundedRect(QRectF(96, 14, 58, 20), 7, 7);  // crown
    p.save();                                         // side button at half past one
    p.translate(OnFace(45, kBodyRadius + 4));
    p.rotate(45);
    p.drawRoundedRect(QRectF(-13, -12, 26, 20), 5, 5);
    p.restore();
}

void DrawDial(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kCase);
    p.drawEllipse(kCentre, kBodyRadius, kBodyRadius);
    p.setBrush(kFace);
    p.drawEllipse(kCentre, kFaceRadius, kFaceRadius);

    for (int i = 0; i < 12; ++i) {
        const bool quarter = i % 3 == 0;
        QPen pen(kCase, quarter ? 7 : 4, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(OnFace(i * 30, quarter ? 56 : 62), OnFace(i * 30, 70));
    }
}

void DrawHand(QPainter& p) {
    p.setPen(QPen(kHand, 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(OnFace(240, 14), OnFace(60, 64));
    p.setPen(Qt::NoPen);
    p.setBrush(kHand);
    p.drawEllipse(kCentre, 11, 11);
    p.setBrush(kFace);
    p.drawEllipse(kCentre, 4, 4);
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[2]) : kSize;
    if (argc < 2 || argc > 3 || size <= 0) {
        std::fprintf(stderr, "usage: %s <output.png> [size]\n", argv[0]);
        return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn in the 250-pixel design box, so every size keeps the same shapes.
    painter.scale(size / double(kSize), size / double(kSize));
    DrawButtons(painter);
    DrawDial(painter);
    DrawHand(painter);
    painter.end();
    return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
