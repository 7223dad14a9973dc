// SPDX-License-Identifier: MIT
// The pictures as the built helper finds them: beside it in its skin folder.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include "render/skin_files.h"
#include "render/skin_image.h"

namespace {

// The program's directory, ending with its separator.
const std::u16string kModuleDir = QString(TAVRO_BIN_DIR "/").toStdU16String();

// The path is built from the program's own directory, so the result does not depend on the working
// directory. Callers check for a null image or compare sizes before they read pixels.
QImage Decoded(std::u16string_view relative) { return DecodeSkinPicture(SkinPath(kModuleDir, relative)); }

// QRect's right() and bottom() are the last pixel inside, not one past it, hence <= in both loops.
// Each match adds its bool as 0 or 1.
int CountAlpha(const QImage& image, const QRect& area, bool (*match)(int)) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) count += match(qAlpha(image.pixel(x, y)));
    return count;
}

TEST(SkinFolder, EveryPictureIsAPngWithAlphaOfItsSize) {
    const struct {
        std::u16string_view name;
        QSize size;
    } pictures[] = {
        {skin::kCloud, {300, 200}},    {skin::kGo, {30, 26}},         {skin::kBaidu, {68, 26}},
        {skin::kPortal, {68, 26}},     {skin::kTaobao, {68, 26}},     {skin::kClose.away, {15, 15}},
        {skin::kClose.over, {15, 15}}, {skin::kBizhi.away, {15, 15}}, {skin::kBizhi.over, {15, 15}},
        {skin::kMore.away, {15, 15}},  {skin::kMore.over, {15, 15}},  {skin::kTime.away, {15, 15}},
        {skin::kTime.over, {15, 15}},  {skin::kAppIcon, {250, 250}},
    };
    for (const auto& picture : pictures) {
        const QString name = QString::fromStdU16String(std::u16string(picture.name));
        const QImage image = Decoded(picture.name);
        // Stops here on a failed decode, because the alpha and size checks below would only
        // describe a null image.
        ASSERT_FALSE(image.isNull()) << qPrintable(name);
        EXPECT_TRUE(image.hasAlphaChannel()) << qPrintable(name);
        EXPECT_EQ(image.size(), picture.size) << qPrintable(name);
        // The same file must also pass the loading path, which reports success as 0.
        QImage loaded;
        EXPECT_EQ(LoadSkinImage(loaded, SkinPath(kModuleDir, picture.name)), 0) << qPrintable(name);
    }
}

TEST(SkinFolder, CloudHasSoftEdgesAndASolidMiddleForThePanel) {
    const QImage cloud = Decoded(skin::kCloud);
    ASSERT_EQ(cloud.size(), QSize(300, 200));
    const QRect whole = cloud.rect();
    for (const QPoint corner : {whole.topLeft(), whole.topRight(), whole.bottomLeft(), whole.bottomRight()})
        EXPECT_EQ(qAlpha(cloud.pixel(corner)), 0);
    // More than 300 of the 60000 pixels must be partly transparent, so a cloud with hard,
    // two-level edges fails.
    EXPECT_GT(CountAlpha(cloud, whole, [](int a) { return a > 0 && a < 255; }), 300);
    // The search panel's background is this part of the cloud: it must be solid.
    const QRect panel(45, 75, 205, 80);
    // The area spans x 45 to 249 and y 75 to 154; one pixel below full alpha among its 16400 fails
    // the test.
    EXPECT_EQ(CountAlpha(cloud, panel, [](int a) { return a == 255; }), 205 * 80);
}

TEST(SkinFolder, PointerOverPicturesDifferVisibly) {
    for (const skin::HoverPictures& pair : {skin::kClose, skin::kBizhi, skin::kMore, skin::kTime}) {
        const QImage away = Decoded(pair.away), over = Decoded(pair.over);
        // Equal sizes are required first, since the loops take their bounds from the first picture
        // and read both.
        ASSERT_EQ(away.size(), over.size());
        int changed = 0;
        for (int y = 0; y < away.height(); ++y)
            for (int x = 0; x < away.width(); ++x) changed += away.pixel(x, y) != over.pixel(x, y);
        // For a pair of 15 by 15 pictures the bound is 225 / 3 = 75, so at least 76 pixels must
        // differ. Any difference in colour or alpha counts.
        EXPECT_GT(changed, away.width() * away.height() / 3)
            << qPrintable(QString::fromStdU16String(std::u16string(pair.over)));
    }
}

}  // namespace
