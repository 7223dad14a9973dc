// SPDX-License-Identifier: MIT
#include "render/png_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

namespace {

// A picture with every kind of pixel the skin may hold: opaque, clear, half-transparent,
// and colour that differs per channel.
QImage Sample() {
    // With x up to 6 and y up to 4, red reaches 222, green 204 and the varying alpha 240. Blue
    // could reach 312, hence the % 256. Clear pixels come from column 0, in the rows where x + y
    // is not a multiple of 3.
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 37, y * 51, (x * y * 13) % 256, (x + y) % 3 == 0 ? 255 : x * 40));
    return image;
}

// One pixel layout to write. The name serves as file name, test name and failure text, so it must
// hold only letters, digits or underscores.
struct Kind {
    const char* name;
    QImage::Format format;
    // Whether the result should be ARGB32 rather than RGB32; the palette case expects it too.
    bool alpha;
};

class PngFileTest : public ::testing::TestWithParam<Kind> {
protected:
    QString Write(const QImage& image, const char* name) {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        QImageWriter writer(path, "png");
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(writer.write(image)) << name;
        return path;
    }
    // Each test has its own fixture and so its own folder, which is removed with it.
    QTemporaryDir dir_;
};

// The same pixels as Qt's own reader gives, for each layout a PNG can store.
TEST_P(PngFileTest, ReadsAsQtsReaderDoes) {
    const Kind kind = GetParam();
    const QImage source = kind.format == QImage::Format_Indexed8
                              ? Sample().convertToFormat(kind.format, Qt::ThresholdDither)
                              : Sample().convertToFormat(kind.format);
    const QString path = Write(source, kind.name);

    const QImage read = ReadPngFile(path);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.format(), kind.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The reference is the written file read back, not the source, and it is brought to the same
    // 32-bit format so that pixels compare directly.
    const QImage expected =
        QImageReader(path, "png").read().convertToFormat(kind.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    ASSERT_EQ(read.size(), expected.size());
    for (int y = 0; y < read.height(); ++y)
        for (int x = 0; x < read.width(); ++x)
            ASSERT_EQ(read.pixel(x, y), expected.pixel(x, y)) << kind.name << " at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PngFileTest,
    ::testing::Values(Kind{"rgba8", QImage::Format_ARGB32, true}, Kind{"rgb8", QImage::Format_RGB32, false},
                      Kind{"rgba16", QImage::Format_RGBA64, true}, Kind{"gray8", QImage::Format_Grayscale8, false},
                      Kind{"gray16", QImage::Format_Grayscale16, false}, Kind{"palette", QImage::Format_Indexed8, true},
                      Kind{"mono", QImage::Format_Mono, false}),
    [](const auto& info) { return std::string(info.param.name); });

// What is not a whole PNG reads as null, so the caller can hand it to Qt's reader.
TEST(PngFileRefusal, MissingOtherKindAndDamagedFilesAreNull) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.png"));
    ASSERT_TRUE(Sample().save(good, "PNG"));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    const QString bmp = dir.filePath(QStringLiteral("other.png"));
    // A BMP under a .png name: the contents have to decide, not the extension.
    ASSERT_TRUE(Sample().save(bmp, "BMP"));
    const QString cut = dir.filePath(QStringLiteral("cut.png"));
    const QString corrupt = dir.filePath(QStringLiteral("corrupt.png"));
    QByteArray flipped = bytes;
    flipped[40] = static_cast<char>(flipped[40] ^ 0x5a);  // inside the pixel data, so its checksum fails
    // One copy stops halfway and the other keeps its full length with one byte changed. Each file
    // is closed at the end of its round, so its bytes are on disk before the reads below.
    for (const auto& [path, content] : {std::pair{cut, bytes.left(bytes.size() / 2)}, std::pair{corrupt, flipped}}) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    // The undamaged file must read, or the nulls below would prove nothing about the damage.
    EXPECT_FALSE(ReadPngFile(good).isNull());
    for (const QString& path : {dir.filePath(QStringLiteral("missing.png")), bmp, cut, corrupt, QString()})
        EXPECT_TRUE(ReadPngFile(path).isNull()) << path.toStdString();
}

}  // namespace
