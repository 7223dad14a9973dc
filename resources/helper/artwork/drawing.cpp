// SPDX-License-Identifier: MIT
#include <QFont>
#include <QStringList>
#include <vector>

#include "artwork.h"

// Makes the blank canvases for the artwork, softens them in place and sets up the word mark font.
// A canvas carries its scale as device pixel ratio, so painters work in design units, while the
// blur counts stored pixels and needs a radius that grows with the scale. BoxPass treats a pixel
// as four bytes, so images given to BlurImage must be 32-bit.
QImage TransparentImage(int width, int height, int scale) {
    QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

namespace {
// One horizontal box pass over all four channels; `transpose` runs it vertically.
void BoxPass(QImage& image, int radius, bool vertical) {
    const int w = image.width(), h = image.height();
    const int lines = vertical ? w : h, length = vertical ? h : w;
    std::vector<QRgb> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb& {
            return reinterpret_cast<QRgb*>(image.scanLine(vertical ? i : l))[vertical ? l : i];
        };
        // The line is copied first, since the averages below must not read pixels already
        // overwritten.
        for (int i = 0; i < length; ++i) line[static_cast<size_t>(i)] = at(i);
        for (int i = 0; i < length; ++i) {
            // The divisor stays the full window even at the edges, so pixels outside count as
            // transparent: with radius 1, the first pixel is the sum of two divided by 3.
            int sum[4] = {0, 0, 0, 0}, n = 2 * radius + 1;
            for (int k = i - radius; k <= i + radius; ++k) {
                if (k < 0 || k >= length) continue;
                const QRgb p = line[static_cast<size_t>(k)];
                sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
            }
            at(i) = qRgba(sum[1] / n, sum[2] / n, sum[3] / n, sum[0] / n);
        }
    }
}
}  // namespace

void BlurImage(QImage& image, int radius) {
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(image, radius, false);
        BoxPass(image, radius, true);
    }
}

QFont WordMarkFont(int pixelSize) {
    QFont font;
    font.setFamilies(QStringList{"Noto Sans CJK SC", "Noto Sans", "DejaVu Sans"});
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}
