/*
 * Checks the application icon built by MainIcon, with no state shared between tests. The 16 and 32
 * pixel pictures may hold only fully clear pixels or fully opaque colours from the sixteen-entry
 * palette. The 64, 128 and 256 pixel pictures must be the 32 picture enlarged by repeating each
 * pixel. The QIcon must carry a pixmap for every size that sizes() lists, equal to image() at that
 * size.
 */
#include "app/MainIcon.h"

#include <QPixmap>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using app::MainIcon;

TEST(MainIcon, DrawnSizesUseOnlyTheSixteenColoursOnAClearGround)
{
    const QList<QRgb> palette = MainIcon::palette();
    ASSERT_EQ(palette.size(), 16);
    for (int size : {16, 32}) {
        SCOPED_TRACE(size);
        const QImage image = MainIcon::image(size);
        ASSERT_EQ(image.size(), QSize(size, size));
        QSet<QRgb> used;
        int clear = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                // A pixel must be either fully clear or, as the next check demands, fully opaque;
                // any partial alpha fails the test.
                if (qAlpha(pixel) == 0) {
                    ++clear;
                    continue;
                }
                ASSERT_EQ(qAlpha(pixel), 255) << x << "," << y;
                ASSERT_TRUE(palette.contains(pixel)) << x << "," << y << " " << std::hex << pixel;
                used.insert(pixel);
            }
        // A picture, not a blank or a solid square.
        EXPECT_GE(used.size(), 6);
        EXPECT_GT(clear, 0);
        // At least one clear pixel but under half the area; at size 32 that means 1 to 511 of the
        // 1024 pixels.
        EXPECT_LT(clear, size * size / 2);
    }
}

TEST(MainIcon, LargerSizesRepeatThe32PictureExactly)
{
    const QImage base = MainIcon::image(32);
    for (int size : {64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage image = MainIcon::image(size);
        ASSERT_EQ(image.size(), QSize(size, size));
        // k is the repeat factor: at 64 it is 2, so pixel (63, 10) must equal base pixel (31, 5).
        const int k = size / 32;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(image.pixel(x, y), base.pixel(x / k, y / k)) << x << "," << y;
    }
}

TEST(MainIcon, IconCarriesEverySize)
{
    const QIcon icon = MainIcon::icon();
    for (int size : MainIcon::sizes()) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        // The pixmap is converted to ARGB32 first because QImage equality treats a differing
        // format as a difference.
        EXPECT_EQ(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32), MainIcon::image(size));
    }
}

} // namespace
