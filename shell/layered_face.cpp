// SPDX-License-Identifier: MIT
#include "shell/layered_face.h"

#include <optional>

#include <QBitmap>
#include <QRegion>
#include <QWidget>

#include "platform/x11.h"
#include "shell/qt_x11.h"

namespace {
QRegion OpaqueRegion(const QImage& picture, int minimumAlpha) {
    QImage mask(picture.size(), QImage::Format_MonoLSB);
    // QRegion keeps the bitmap's black bits, so index 1, the kept pixels, is black and index 0
    // white.
    mask.setColor(0, 0xffffffffu);
    mask.setColor(1, 0xff000000u);
    mask.fill(0);
    for (int y = 0; y < picture.height(); ++y) {
        // Reads whole 32-bit pixels, so the picture has to be in a 32-bit format with alpha.
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(row[x]) >= minimumAlpha) mask.setPixel(x, y, 1);
        }
    }
    return QRegion(QBitmap::fromImage(mask));
}
}  // namespace

bool ApplyLayeredFace(const QImage& picture, QWidget* window) {
    if (window == nullptr || picture.isNull()) return false;
    const std::optional<platform::XScreen> screen = QtXScreenOf(window);
    // A pixel of alpha 100 stays under a compositing manager and is cut without one; an unknown
    // screen counts as having none.
    const int minimumAlpha = screen && platform::CompositingManagerRunning(*screen) ? 1 : 128;
    window->setMask(OpaqueRegion(picture, minimumAlpha));
    window->update();
    return true;
}

bool IsTransparentAt(const QImage& picture, const QPoint& p) {
    // The bounds test comes first because pixel() is not valid outside the picture.
    return picture.isNull() || !picture.rect().contains(p) || qAlpha(picture.pixel(p)) == 0;
}
