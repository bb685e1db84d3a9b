// A picture control shows its bitmap exactly as Qt's own conversion to the
// screen's pixels does, whatever part of it a paint asks for.
#include "ui/Picture.h"
#include "files/IndexedPixels.h"

#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

namespace {

QImage indexed(QSize size, int colours)
{
    QImage image(size, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < colours; ++i)
        table << qRgb(i * 37 % 256, 255 - i, i * 11 % 256);
    image.setColorTable(table);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.scanLine(y)[x] = uchar((x * 7 + y * 3) % 256);
    return image;
}

// Pixels as a bitmap file holds them: `bits` a pixel, rows padded to 4 bytes,
// the bottom row first unless top-down.
files::IndexedPixels filePixels(QSize size, int bits, bool topDown)
{
    QList<QRgb> table;
    for (int i = 0; i < (1 << bits); ++i)
        table << qRgb(i * 37 % 256, 255 - i, i * 11 % 256);
    files::IndexedPixels pixels = files::IndexedPixels::make({size, bits, topDown, 3780, 3780}, table);
    for (qint64 i = 0; i < pixels.byteCount(); ++i)
        pixels.rows()[i] = char(i * 13 % 251);
    return pixels;
}

// What the control shows of `area` (its own coordinates), in screen pixels.
QImage shown(ui::Picture& picture, const QRect& area)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(Qt::magenta);
    picture.render(&out, area.topLeft(), QRegion(area));
    return out.copy(area);
}

TEST(Picture, ShowsEveryPartOfItsBitmapAsQtConvertsIt)
{
    QImage direct(37, 5, QImage::Format_RGB888);
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x)
            direct.setPixel(x, y, qRgb(x * 6, y * 50, 99));
    const struct {
        const char* what;
        files::PictureData picture;
    } cases[]{
        {"16 colours", indexed({1185, 70}, 16)},
        {"256 colours", indexed({300, 33}, 256)},
        {"indexes past the colours", indexed({40, 9}, 5)},
        {"no colours: grey", indexed({17, 3}, 0)},
        {"one pixel", indexed({1, 1}, 16)},
        {"direct colours", direct},
        {"a file's 16 colours", files::PictureData(filePixels({37, 9}, 4, false))},
        {"a file's 16 colours, top down", files::PictureData(filePixels({1185, 70}, 4, true))},
        {"a file's 256 colours", files::PictureData(filePixels({33, 5}, 8, false))},
        {"a file's one pixel", files::PictureData(filePixels({1, 1}, 4, false))},
    };
    for (const auto& c : cases) {
        ui::Picture picture("Image1", nullptr, QRect(0, 0, 1, 1));
        picture.setImage(c.picture);
        const QImage image = c.picture.image();
        const QImage whole =
            image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        const QRect all(QPoint(0, 0), image.size());
        // Parts starting on either half of a 4-bit byte, with odd and even widths.
        for (const QRect& area : {all, QRect(3, 1, 20, 40) & all, QRect(0, 33, 7, 31) & all, QRect(4, 0, 1, 3) & all,
                                  QRect(5, 2, 2, 3) & all}) {
            if (area.isEmpty())
                continue;
            QImage expected(area.size(), QImage::Format_RGB32);
            expected.fill(Qt::magenta);
            QPainter(&expected).drawImage(QPoint(0, 0), whole, area);
            EXPECT_TRUE(shown(picture, area) == expected)
                << c.what << " " << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
        }
    }
}

} // namespace
