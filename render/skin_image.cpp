// SPDX-License-Identifier: MIT
#include "render/skin_image.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPixelFormat>
#include <QString>

#include "render/png_file.h"
#include "render/premultiply.h"
#include "render/sharp_pictures.h"

namespace {

// One of three formats: RGB32 (no alpha), ARGB32_Premultiplied (premultiplied
// colour), ARGB32 (colour read as premultiplied, possibly above alpha).
QImage InSkinFormat(const QImage& picture) {
    switch (picture.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: return picture;
    default:
        if (!picture.hasAlphaChannel()) return picture.convertToFormat(QImage::Format_RGB32);
        return picture.convertToFormat(picture.pixelFormat().premultiplied() == QPixelFormat::Premultiplied
                                           ? QImage::Format_ARGB32_Premultiplied
                                           : QImage::Format_ARGB32);
    }
}

// On a surface with more than one device pixel per pixel, the picture's sharp version
// where one was loaded.
QImage ForSurface(const QPainter& painter, const QImage& picture) {
    if (painter.device() == nullptr || painter.device()->devicePixelRatio() <= 1.0) return picture;
    QImage sharp = SharpPictureOf(picture);
    return sharp.isNull() ? picture : sharp;
}

QImage DecodeFile(const std::u16string& path) {
    const QString file = QString::fromStdU16String(path);
    // A missing picture is said once, by the skin folder's lookup; the reader would warn per file.
    if (!QFile::exists(file)) return {};
    // The skin is PNG, read without asking every image plugin installed first. A picture
    // of another kind, or one libpng refuses, goes to Qt's reader and its plugins.
    QImage decoded = ReadPngFile(file);
    if (decoded.isNull()) decoded = QImageReader(file).read();
    if (decoded.isNull()) return {};
    return decoded.convertToFormat(decoded.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

QImage Premultiplied(const QImage& decoded) {
    QImage pixels = decoded.convertToFormat(QImage::Format_ARGB32);
    if (pixels.isNull()) return {};
    const auto width = static_cast<std::size_t>(pixels.width());
    for (int y = 0; y < pixels.height(); ++y) PremultiplyArgbPixels(reinterpret_cast<QRgb*>(pixels.scanLine(y)), width);
    pixels.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return pixels;
}

template <typename Draw>
void Compose(QPainter& painter, const QImage& picture, Draw draw) {
    if (picture.isNull()) return;
    const QPainter::CompositionMode previous = painter.compositionMode();
    QImage pixels = InSkinFormat(picture);
    switch (pixels.format()) {
    case QImage::Format_RGB32:
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        draw(pixels);
        break;
    case QImage::Format_ARGB32_Premultiplied:
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        draw(pixels);
        break;
    default:
        // Source-over of colour that may exceed alpha: Qt's source-over would wrap
        // such sums around, so take the destination's share out and add the source
        // with saturation: source + destination * (255 - alpha) / 255, capped.
        pixels.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        draw(pixels);
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        draw(pixels);
        break;
    }
    painter.setCompositionMode(previous);
}

}  // namespace

QImage DecodeSkinPicture(const std::u16string& path) {
    if (path.empty()) return {};
    QImage decoded = DecodeFile(path);
    // Read only where a screen is scaled, so that other desktops pay nothing for them.
    if (!decoded.isNull() && ScreensWantSharpPictures())
        RememberSharpPicture(decoded, DecodeFile(SharpPicturePath(path)));
    return decoded;
}

QImage PremultipliedSkinPicture(const QImage& decoded) {
    if (decoded.isNull()) return {};
    QImage pixels = Premultiplied(decoded);
    if (const QImage sharp = SharpPictureOf(decoded); !sharp.isNull() && !pixels.isNull())
        RememberSharpPicture(pixels, Premultiplied(sharp));
    return pixels;
}

int LoadSkinImage(QImage& image, const std::u16string& path) {
    ForgetSharpPicture(image);
    image = QImage();
    const QImage decoded = DecodeSkinPicture(path);
    image = PremultipliedSkinPicture(decoded);
    ForgetSharpPicture(decoded);
    return image.isNull() ? -1 : 0;
}

QImage CopySkinPicture(const QImage& picture) {
    if (picture.isNull()) return {};
    QImage copy = InSkinFormat(picture).copy();
    if (const QImage sharp = SharpPictureOf(picture); !sharp.isNull()) RememberSharpPicture(copy, sharp);
    return copy;
}

void DrawSkinImage(QPainter& painter, const QImage& picture, const QPoint& at) {
    Compose(painter, ForSurface(painter, picture), [&](const QImage& pixels) { painter.drawImage(at, pixels); });
}

void DrawSkinImage(QPainter& painter, const QImage& picture, const QRect& target, const QRect& source) {
    const QImage chosen = ForSurface(painter, picture);
    // The source rectangle counts the picture's own pixels.
    const qreal scale = chosen.devicePixelRatio() / picture.devicePixelRatio();
    const QRectF pixelsSource(source.x() * scale, source.y() * scale, source.width() * scale, source.height() * scale);
    Compose(painter, chosen, [&](const QImage& pixels) { painter.drawImage(QRectF(target), pixels, pixelsSource); });
}
