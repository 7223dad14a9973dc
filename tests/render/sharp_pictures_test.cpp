// SPDX-License-Identifier: MIT
// Sharp ("@2x") skin pictures on a screen scaled by two, and plain ones elsewhere.
#include <QGuiApplication>
#include <QPainter>
#include <QtTest>

#include "render/sharp_pictures.h"
#include "render/skin_image.h"
#include "tests/support/temp_dir.h"

class SharpPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void sharpPathSitsBeforeTheExtension();
    void scaledSurfacesDrawTheSharpPictureAndLayoutsKeepTheSize();
};

namespace {
QImage Filled(int size, QRgb colour) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The colour at device pixel (x, y) after drawing `picture` on a surface of `ratio`.
QRgb DrawnAt(const QImage& picture, qreal ratio, int x, int y) {
    QImage surface(QSize(4, 4) * ratio, QImage::Format_ARGB32_Premultiplied);
    surface.setDevicePixelRatio(ratio);
    surface.fill(Qt::transparent);
    QPainter painter(&surface);
    DrawSkinImage(painter, picture, QRect(0, 0, 4, 4), QRect(0, 0, 4, 4));
    painter.end();
    return surface.pixel(x, y);
}
}  // namespace

void SharpPicturesTest::sharpPathSitsBeforeTheExtension() {
    const struct {
        std::u16string path, sharp;
    } cases[] = {{u"/a/skin/1.png", u"/a/skin/1@2x.png"},
                 {u"/a.b/skin/cloud", u"/a.b/skin/cloud@2x"},
                 {u"big-cloud.png", u"big-cloud@2x.png"}};
    for (const auto& c : cases) QCOMPARE(SharpPicturePath(c.path), c.sharp);
}

void SharpPicturesTest::scaledSurfacesDrawTheSharpPictureAndLayoutsKeepTheSize() {
    QVERIFY(ScreensWantSharpPictures());
    TempDir dir;
    const QString plain = QString::fromStdString(dir.file("p.png"));
    QVERIFY(Filled(4, qRgba(255, 0, 0, 255)).save(plain));
    QVERIFY(Filled(8, qRgba(0, 0, 255, 255)).save(QString::fromStdString(dir.file("p@2x.png"))));
    const QString lone = QString::fromStdString(dir.file("lone.png"));
    QVERIFY(Filled(4, qRgba(0, 255, 0, 255)).save(lone));

    QImage picture;
    QCOMPARE(LoadSkinImage(picture, plain.toStdU16String()), 0);
    QCOMPARE(picture.size(), QSize(4, 4));  // what layouts, masks and hit tests see
    QCOMPARE(DrawnAt(picture, 2, 7, 7), qRgba(0, 0, 255, 255));
    QCOMPARE(DrawnAt(picture, 1, 3, 3), qRgba(255, 0, 0, 255));
    // The buttons draw their own copies.
    QCOMPARE(DrawnAt(CopySkinPicture(picture), 2, 0, 0), qRgba(0, 0, 255, 255));
    QCOMPARE(DrawnAt(DecodeSkinPicture(plain.toStdU16String()), 2, 0, 0), qRgba(0, 0, 255, 255));

    // Without a sharp file, and once the picture is replaced, the plain pixels are drawn.
    QCOMPARE(LoadSkinImage(picture, lone.toStdU16String()), 0);
    QCOMPARE(DrawnAt(picture, 2, 7, 7), qRgba(0, 255, 0, 255));
}

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QGuiApplication app(argc, argv);
    SharpPicturesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "sharp_pictures_test.moc"
