// SPDX-License-Identifier: MIT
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
    // Each skin picture also at twice the size ("@2x"), for screens scaled by two.
    bool ok = true;
    for (const int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QString(".png") : QString("@2x.png");
        ok &= Save(PaintCloud(scale), skin, "big-cloud" + suffix);
        ok &= Save(PaintGoButton(scale), skin, "1" + suffix);
        ok &= Save(PaintWordMark("百度", QColor(36, 84, 214), QColor(232, 239, 255), scale), skin, "baidu" + suffix);
        ok &= Save(PaintWordMark("淘宝", QColor(238, 86, 0), QColor(255, 240, 228), scale), skin, "taobao" + suffix);
        ok &= Save(PaintWordMark("hao123", QColor(22, 138, 74), QColor(228, 247, 235), scale), skin, "hao" + suffix);
        const struct {
            ToolGlyph glyph;
            const char* name;
        } tools[] = {{ToolGlyph::Close, "close"},
                     {ToolGlyph::Reminder, "bizhi"},
                     {ToolGlyph::TaskList, "more"},
                     {ToolGlyph::Stopwatch, "time"}};
        for (const auto& t : tools) {
            ok &= Save(PaintToolIcon(t.glyph, false, scale), skin, t.name + suffix);
            ok &= Save(PaintToolIcon(t.glyph, true, scale), skin, t.name + QString("2") + suffix);
        }
        ok &= Save(PaintAppIcon(250 * scale), skin, "TavroHelper" + suffix);
    }
    // The sizes of the hicolor icon theme; each painted at its size, not scaled down.
    for (int size : {16, 32, 48, 64, 128, 256})
        ok &= Save(PaintAppIcon(size), icons, QStringLiteral("TavroHelper-%1.png").arg(size));
    if (argc > 3) ok &= PaintPreview(skin).save(QString::fromLocal8Bit(argv[3]), "PNG");
    return ok ? 0 : 1;
}
