#include "render/skin_image.h"

#include <QImageReader>
#include <QPainter>
#include <QPixelFormat>
#include <QString>

#include "render/premultiply.h"

namespace {

// One of three formats: RGB32 (no alpha), ARGB32_Premultiplied (premultiplied
// colour), ARGB32 (colour read as premultiplied, possibly above alpha).
QImage InSkinFormat(const QImage& picture) {
  switch (picture.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      return picture;
    default:
      if (!picture.hasAlphaChannel()) return picture.convertToFormat(QImage::Format_RGB32);
      return picture.convertToFormat(
          picture.pixelFormat().premultiplied() == QPixelFormat::Premultiplied
              ? QImage::Format_ARGB32_Premultiplied
              : QImage::Format_ARGB32);
  }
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
  QImageReader reader(QString::fromStdU16String(path));
  const QImage decoded = reader.read();
  if (decoded.isNull()) return {};
  return decoded.convertToFormat(decoded.hasAlphaChannel() ? QImage::Format_ARGB32
                                                           : QImage::Format_RGB32);
}

QImage PremultipliedSkinPicture(const QImage& decoded) {
  if (decoded.isNull()) return {};
  QImage pixels = decoded.convertToFormat(QImage::Format_ARGB32);
  if (pixels.isNull()) return {};
  const auto width = static_cast<std::size_t>(pixels.width());
  for (int y = 0; y < pixels.height(); ++y)
    PremultiplyArgbPixels(reinterpret_cast<QRgb*>(pixels.scanLine(y)), width);
  pixels.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  return pixels;
}

int LoadSkinImage(QImage& image, const std::u16string& path) {
  image = QImage();
  image = PremultipliedSkinPicture(DecodeSkinPicture(path));
  return image.isNull() ? -1 : 0;
}

QImage CopySkinPicture(const QImage& picture) {
  if (picture.isNull()) return {};
  return InSkinFormat(picture).copy();
}

void DrawSkinImage(QPainter& painter, const QImage& picture, const QPoint& at) {
  Compose(painter, picture, [&](const QImage& pixels) { painter.drawImage(at, pixels); });
}

void DrawSkinImage(QPainter& painter, const QImage& picture, const QRect& target,
                   const QRect& source) {
  Compose(painter, picture,
          [&](const QImage& pixels) { painter.drawImage(target, pixels, source); });
}
