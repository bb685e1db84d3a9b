// A picture control shows its bitmap exactly as Qt's own conversion to the
// screen's pixels does, whatever part of it a paint asks for.
#include "ui/Picture.h"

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
        QImage image;
    } cases[]{
        {"16 colours", indexed({1185, 70}, 16)},
        {"256 colours", indexed({300, 33}, 256)},
        {"indexes past the colours", indexed({40, 9}, 5)},
        {"no colours: grey", indexed({17, 3}, 0)},
        {"one pixel", indexed({1, 1}, 16)},
        {"direct colours", direct},
    };
    for (const auto& c : cases) {
        ui::Picture picture("Image1", nullptr, QRect(0, 0, 1, 1));
        picture.setImage(c.image);
        const QImage whole = c.image.convertToFormat(c.image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                               : QImage::Format_RGB32);
        const QRect all(QPoint(0, 0), c.image.size());
        for (const QRect& area : {all, QRect(3, 1, 20, 40) & all, QRect(0, 33, 7, 31) & all}) {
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
