// SPDX-License-Identifier: MIT
#include <QDir>
#include <QPainter>

#include "artwork.h"

namespace {

// Straight alpha makes pixel() return the colours as stored, which DrawAsDecoded needs. A file
// that does not load gives a null image, and nothing is drawn for it.
QImage Load(const QString& dir, const QString& name) {
    return QImage(QDir(dir).filePath(name)).convertToFormat(QImage::Format_ARGB32);
}

// The tool panel stores its pictures as decoded and draws them as if premultiplied:
// result = colour + background * (255 - alpha) / 255, capped.
void DrawAsDecoded(QImage& target, const QImage& picture, QPoint at) {
    // There is no clipping: the picture placed at `at` must lie wholly inside `target`.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb s = picture.pixel(x, y);
            const QRgb d = target.pixel(at.x() + x, at.y() + y);
            const int a = qAlpha(s);
            // With alpha 128, colour 200 over background 240 gives 200 + 240 * 127 / 255 = 319,
            // capped to 255.
            auto mix = [&](int sc, int dc) { return qMin(255, sc + dc * (255 - a) / 255); };
            target.setPixel(at.x() + x, at.y() + y,
                            qRgb(mix(qRed(s), qRed(d)), mix(qGreen(s), qGreen(d)), mix(qBlue(s), qBlue(d))));
        }
}

// `taobao` changes only the logo above the query field; `pointerOver` changes only the four tool
// icons.
QImage Helper(const QString& dir, const QColor& desktop, bool pointerOver, bool taobao) {
    QImage scene(340, 230, QImage::Format_RGB32);
    scene.fill(desktop);
    const QPoint cloudAt(20, 15);
    // The panel's corner in the scene is (65, 90); the positions below are relative to it.
    const QPoint panel = cloudAt + QPoint(45, 75);
    {
        // This painter ends with the block, before DrawAsDecoded sets pixels of the same image
        // directly.
        QPainter p(&scene);
        p.drawImage(cloudAt, Load(dir, "big-cloud.png"));
        const QImage logo = Load(dir, taobao ? "taobao.png" : "baidu.png");
        // Centres the logo in the 205 wide panel less the 30 of the go button: a 68 wide logo
        // starts at (205 - 68 - 30) / 2 = 53.
        p.drawImage(panel + QPoint((205 - logo.width() - 30) / 2, 0), logo);
        p.setPen(QColor(154, 168, 184));
        p.setBrush(Qt::white);
        // The one-pixel outline adds a pixel to each dimension, so the field covers 175 x 23 and
        // ends just where the go button starts.
        p.drawRect(QRect(panel + QPoint(0, 26), QSize(174, 22)));
        p.drawImage(panel + QPoint(175, 26), Load(dir, "1.png"));
        p.drawImage(panel + QPoint(0, 54), Load(dir, "baidu.png"));
        p.drawImage(panel + QPoint(68, 54), Load(dir, "hao.png"));
        p.drawImage(panel + QPoint(136, 54), Load(dir, "taobao.png"));
        p.fillRect(QRect(cloudAt + QPoint(265, 60), QSize(15, 60)), QColor(239, 239, 239));
    }
    const char* tools[] = {"close", "time", "bizhi", "more"};
    // Four icons of 15 pixels fill the strip's height of 60 exactly.
    for (int i = 0; i < 4; ++i)
        DrawAsDecoded(scene, Load(dir, QString(tools[i]) + (pointerOver ? "2.png" : ".png")),
                      cloudAt + QPoint(265, 60 + 15 * i));
    return scene;
}

}  // namespace

QImage PaintPreview(const QString& skinDir) {
    // Two by two scenes of 340 x 230 take the top 460 rows; the remaining 280 are the dark band
    // for the application icon.
    QImage preview(680, 740, QImage::Format_RGB32);
    preview.fill(Qt::white);
    QPainter p(&preview);
    p.drawImage(0, 0, Helper(skinDir, QColor(236, 239, 243), false, false));
    p.drawImage(340, 0, Helper(skinDir, QColor(43, 52, 64), true, true));
    p.drawImage(0, 230, Helper(skinDir, QColor(255, 255, 255), true, false));
    p.drawImage(340, 230, Helper(skinDir, QColor(90, 130, 80), false, true));
    p.fillRect(0, 460, 680, 280, QColor(60, 60, 60));
    p.drawImage(20, 470, Load(skinDir, "TavroHelper.png"));
    // Both small icons are scaled down from the 250 pixel file, not painted at their own size.
    p.drawImage(300, 470,
                Load(skinDir, "TavroHelper.png").scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    p.drawImage(360, 470,
                Load(skinDir, "TavroHelper.png").scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return preview;
}
