// SPDX-License-Identifier: MIT
#include "render/skin_image.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <vector>

namespace {

// Follows skin pictures from a PNG on disk through loading or decoding to drawing with a painter.
// The helpers write small images into a temporary folder that goes away with the fixture, so each
// test makes its own files. Loading is expected to give premultiplied pixels and decoding straight
// ones, and the drawing tests then treat whatever pixels they are given as premultiplied.
class SkinImageTest : public ::testing::Test {
protected:
    // Saves `pixels` (straight ARGB, one row) as a PNG with alpha; returns its path.
    std::u16string WritePng(const char* name, const std::vector<QRgb>& pixels) {
        // Format_ARGB32 stores straight colour, so setPixel keeps the values exact and the PNG
        // holds them unchanged.
        QImage image(static_cast<int>(pixels.size()), 1, QImage::Format_ARGB32);
        for (size_t x = 0; x < pixels.size(); ++x) image.setPixel(static_cast<int>(x), 0, pixels[x]);
        return Save(image, name);
    }
    std::u16string Save(const QImage& image, const char* name) {
        const QString path = dir_.filePath(name);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used
        // in a function that returns a string.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path.toStdU16String();
    }
    // fill() with a number writes it as the raw pixel, with no conversion, so the colour must
    // already be in the form that `format` stores: premultiplied by default, straight when a
    // caller passes Format_ARGB32.
    static QImage Solid(int w, int h, QRgb premultiplied, QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
        QImage image(w, h, format);
        image.fill(premultiplied);
        return image;
    }

    QTemporaryDir dir_;
};

TEST_F(SkinImageTest, LoadPremultipliesByTheIntegerRule) {
    const std::u16string path =
        WritePng("rule.png", {qRgba(255, 200, 10, 51), qRgba(255, 0, 0, 128), qRgba(1, 3, 255, 128),
                              qRgba(12, 34, 56, 255), qRgba(255, 255, 255, 0)});
    QImage image;
    ASSERT_EQ(LoadSkinImage(image, path), 0);
    ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    // Reads the stored words directly. pixel() would convert premultiplied colour back to straight
    // and hide the exact values that are compared here.
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(0));
    EXPECT_EQ(row[0], qRgba(51, 40, 2, 51));
    EXPECT_EQ(row[1], qRgba(128, 0, 0, 128));
    EXPECT_EQ(row[2], qRgba(0, 1, 128, 128));  // Qt's own premultiplication rounds to (1, 2, 128)
    EXPECT_EQ(row[3], qRgba(12, 34, 56, 255));
    EXPECT_EQ(row[4], qRgba(0, 0, 0, 0));
}

TEST_F(SkinImageTest, PictureWithoutAlphaLoadsOpaque) {
    QImage rgb(2, 1, QImage::Format_RGB32);
    rgb.setPixel(0, 0, qRgb(10, 20, 30));
    rgb.setPixel(1, 0, qRgb(250, 128, 0));
    const std::u16string path = Save(rgb, "opaque.png");
    // Confirms that the saved file really has no alpha channel; otherwise the test would not
    // exercise the case it is for.
    ASSERT_FALSE(QImage(QString::fromStdU16String(path)).hasAlphaChannel());

    QImage image;
    ASSERT_EQ(LoadSkinImage(image, path), 0);
    EXPECT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(image.pixel(0, 0), qRgba(10, 20, 30, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgba(250, 128, 0, 255));
}

TEST_F(SkinImageTest, LoadingAgainReleasesThePreviousPicture) {
    const std::u16string wide = Save(Solid(3, 2, qRgba(0, 0, 255, 255)), "wide.png");
    const std::u16string tall = Save(Solid(1, 4, qRgba(255, 0, 0, 255)), "tall.png");
    QFile garbage(dir_.filePath("garbage.png"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a picture at all");
    // Closing flushes the bytes, so the loader later meets a file with content that is not a
    // picture, not an empty one.
    garbage.close();

    QImage image;
    ASSERT_EQ(LoadSkinImage(image, wide), 0);
    // The second picture differs in both width and height, so anything kept from the first would
    // show in the size.
    ASSERT_EQ(LoadSkinImage(image, tall), 0);
    EXPECT_EQ(image.size(), QSize(1, 4));
    EXPECT_EQ(image.pixel(0, 3), qRgba(255, 0, 0, 255));

    const std::u16string failures[] = {dir_.filePath("missing.png").toStdU16String(),
                                       garbage.fileName().toStdU16String(), u""};
    for (const auto& path : failures) {
        // Loads a good picture before each failure. Without it the image would already be null
        // from the previous round, and the check below could not tell that a failed load clears
        // it.
        ASSERT_EQ(LoadSkinImage(image, wide), 0);
        EXPECT_EQ(LoadSkinImage(image, path), -1);
        EXPECT_TRUE(image.isNull());
    }
}

TEST_F(SkinImageTest, DecodeKeepsStraightColour) {
    // Red 255 lies above alpha 128, which premultiplied colour cannot have. Loading the same file
    // by the integer rule would give (128, 45, 0) instead.
    const QImage decoded = DecodeSkinPicture(WritePng("straight.png", {qRgba(255, 90, 0, 128)}));
    ASSERT_EQ(decoded.format(), QImage::Format_ARGB32);
    EXPECT_EQ(decoded.pixel(0, 0), qRgba(255, 90, 0, 128));
}

// Each channel: source + destination * (255 - source alpha) / 255.
TEST_F(SkinImageTest, DrawComposesPremultipliedSourceOver) {
    QImage target = Solid(4, 4, qRgb(240, 120, 30));
    {
        QPainter painter(&target);
        // The painter's scope ends before the target is read, so that painting is finished by
        // then.
        DrawSkinImage(painter, Solid(2, 2, qRgba(100, 50, 20, 128)), QPoint(1, 1));
    }
    const QRgb blended = target.pixel(1, 1);
    // Red is 100 + 240 * 127 / 255 = 100 + 119 = 219; green comes to 109 and blue to 34 the same
    // way. The tolerance of 1 leaves room for a blend that rounds instead of truncating.
    EXPECT_NEAR(qRed(blended), 100 + 240 * 127 / 255, 1);
    EXPECT_NEAR(qGreen(blended), 50 + 120 * 127 / 255, 1);
    EXPECT_NEAR(qBlue(blended), 20 + 30 * 127 / 255, 1);
    EXPECT_EQ(qAlpha(blended), 255);
    // The 2 by 2 picture covers pixels 1 and 2 on both axes, so these two corners must keep the
    // background.
    EXPECT_EQ(target.pixel(0, 0), qRgb(240, 120, 30));
    EXPECT_EQ(target.pixel(3, 3), qRgb(240, 120, 30));
}

// A picture kept as decoded is drawn as if premultiplied: its colour above alpha
// brightens the edge, capped at 255 rather than wrapping around.
TEST_F(SkinImageTest, ColourAboveAlphaSaturates) {
    QImage target = Solid(8, 1, qRgb(240, 240, 240));
    QImage straight = Solid(8, 1, qRgba(255, 200, 100, 128), QImage::Format_ARGB32);
    {
        QPainter painter(&target);
        DrawSkinImage(painter, straight, QPoint(0, 0));
    }
    for (int x = 0; x < 8; ++x) {
        const QRgb p = target.pixel(x, 0);
        // Red would reach 255 + 119 = 374 and green 200 + 119 = 319, which wrapped to a byte would
        // be 118 and 63. Blue stays in range at 219 and shows that the ordinary sum still holds.
        EXPECT_EQ(qRed(p), 255);
        EXPECT_EQ(qGreen(p), 255);
        EXPECT_NEAR(qBlue(p), 100 + 240 * 127 / 255, 1);
    }
}

TEST_F(SkinImageTest, PictureWithoutAlphaIsCopiedAndEmptyDrawsNothing) {
    QImage target = Solid(2, 1, qRgba(0, 0, 0, 0));
    {
        QPainter painter(&target);
        DrawSkinImage(painter, Solid(1, 1, qRgb(9, 8, 7), QImage::Format_RGB32), QPoint(1, 0));
        // Both empty draws come after the real one and aim at the pixels checked below, so
        // anything they painted or erased would be seen.
        DrawSkinImage(painter, QImage(), QPoint(0, 0));
        DrawSkinImage(painter, QImage(), QRect(0, 0, 2, 1), QRect(0, 0, 1, 1));
    }
    EXPECT_EQ(target.pixel(0, 0), qRgba(0, 0, 0, 0));
    EXPECT_EQ(target.pixel(1, 0), qRgba(9, 8, 7, 255));
}

TEST_F(SkinImageTest, DrawsSourceRectangleScaledIntoTarget) {
    QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgba(0, 0, 0, 0));
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x) picture.setPixel(x, y, qRgba(0, 200, 0, 255));
    QImage target = Solid(8, 8, qRgb(50, 50, 50));
    {
        QPainter painter(&target);
        // Only the opaque green quarter is taken and enlarged four times. Were the source
        // rectangle ignored, the transparent part would land at (0, 0) and leave it grey.
        DrawSkinImage(painter, picture, QRect(0, 0, 8, 8), QRect(2, 2, 2, 2));
    }
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 200, 0));
    EXPECT_EQ(target.pixel(7, 7), qRgb(0, 200, 0));
}

}  // namespace
