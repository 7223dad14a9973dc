// Writes the helper's skin pictures and icons as PNG files.
//   paint_artwork <skin folder> <icons folder> [preview.png]
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "artwork.h"

namespace {
bool Save(const QImage& image, const QString& dir, const QString& name) {
  const QString path = QDir(dir).filePath(name);
  if (image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <skin folder> <icons folder> [preview.png]\n", argv[0]);
    return 2;
  }
  const QString skin = QString::fromLocal8Bit(argv[1]);
  const QString icons = QString::fromLocal8Bit(argv[2]);
  bool ok = Save(PaintCloud(), skin, "big-cloud.png");
  ok &= Save(PaintGoButton(), skin, "1.png");
  ok &= Save(PaintWordMark("百度", QColor(36, 84, 214), QColor(232, 239, 255)), skin, "baidu.png");
  ok &= Save(PaintWordMark("淘宝", QColor(238, 86, 0), QColor(255, 240, 228)), skin, "taobao.png");
  ok &= Save(PaintWordMark("hao123", QColor(22, 138, 74), QColor(228, 247, 235)), skin, "hao.png");
  const struct { ToolGlyph glyph; const char* name; } tools[] = {
      {ToolGlyph::Close, "close"}, {ToolGlyph::Reminder, "bizhi"},
      {ToolGlyph::TaskList, "more"}, {ToolGlyph::Stopwatch, "time"}};
  for (const auto& t : tools) {
    ok &= Save(PaintToolIcon(t.glyph, false), skin, QString(t.name) + ".png");
    ok &= Save(PaintToolIcon(t.glyph, true), skin, QString(t.name) + "2.png");
  }
  ok &= Save(PaintAppIcon(250), skin, "TavroHelper.png");
  // The sizes of the hicolor icon theme; each painted at its size, not scaled down.
  for (int size : {16, 32, 48, 64, 128, 256})
    ok &= Save(PaintAppIcon(size), icons, QStringLiteral("TavroHelper-%1.png").arg(size));
  if (argc > 3) ok &= PaintPreview(skin).save(QString::fromLocal8Bit(argv[3]), "PNG");
  return ok ? 0 : 1;
}
