#include "render/skin_image.h"

#include <QImageReader>
#include <QPainter>
#include <QPixelFormat>
#include <QString>

#include "render/premultiply.h"

namespace {

// The pixels of a picture with alpha, read as premultiplied colour.
QImage AsPremultipliedPixels(const QImage& picture) {
  if (picture.format() == QImage::Format_ARGB32_Premultiplied) return picture;
  if (picture.pixelFormat().premultiplied() == QPixelFormat::Premultiplied)
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
  pixels.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  return pixels;
}

// Colour above alpha cannot come from premultiplying; it comes from a picture stored
// as decoded. Qt's source-over wraps such sums around, so they need saturating.
bool HasColourAboveAlpha(const QImage& pixels) {
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width(); ++x) {
      const QRgb p = row[x];
      const int a = qAlpha(p);
      if (qRed(p) > a || qGreen(p) > a || qBlue(p) > a) return true;
    }
  }
  return false;
}

template <typename Draw>
void Compose(QPainter& painter, const QImage& picture, Draw draw) {
  if (picture.isNull()) return;
  const QPainter::CompositionMode previous = painter.compositionMode();
  if (!picture.hasAlphaChannel()) {
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    draw(picture);
  } else {
    const QImage pixels = AsPremultipliedPixels(picture);
    if (HasColourAboveAlpha(pixels)) {
      // source + destination * (255 - alpha) / 255, each channel capped at 255.
      painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
      draw(pixels);
      painter.setCompositionMode(QPainter::CompositionMode_Plus);
      draw(pixels);
    } else {
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
      draw(pixels);
    }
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

void DrawSkinImage(QPainter& painter, const QImage& picture, const QPoint& at) {
  Compose(painter, picture, [&](const QImage& pixels) { painter.drawImage(at, pixels); });
}

void DrawSkinImage(QPainter& painter, const QImage& picture, const QRect& target,
                   const QRect& source) {
  Compose(painter, picture,
          [&](const QImage& pixels) { painter.drawImage(target, pixels, source); });
}
