#include "ui/Picture.h"

#include "ui/Handler.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace ui {

Picture::Picture(const char* name, QWidget* parent, const QRect& geometry) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
    setAttribute(Qt::WA_TransparentForMouseEvents); // the plan reacts to its markers only
}

void Picture::setImage(const files::PictureData& picture)
{
    decode_ = nullptr;
    picture_ = picture;
    image_ = picture_.pixels() ? QImage() : picture_.image();
    drawn_ = QImage();
    resize(picture_.size());
    coverWhole();
    update();
}

void Picture::setImage(const QSize& size, std::function<files::PictureData()> decode)
{
    decode_ = std::move(decode);
    picture_ = files::PictureData();
    image_ = QImage();
    drawn_ = QImage();
    resize(size);
    coverWhole();
    update();
}

void Picture::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    coverWhole();
}

// A bitmap without transparency that fills the control paints every pixel
// of it: what lies under it (the plan's own colour) is not painted first.
void Picture::coverWhole()
{
    setAttribute(Qt::WA_OpaquePaintEvent,
                 !decode_ && !picture_.isNull() && !picture_.hasAlphaChannel() && size() == picture_.size());
}

const files::PictureData& Picture::picture() const
{
    if (decode_) {
        const std::function<files::PictureData()> decode = std::move(decode_);
        decode_ = nullptr;
        runHandler([&] { picture_ = decode(); });
        if (!picture_.pixels())
            image_ = picture_.image();
    }
    return picture_;
}

const QImage& Picture::image() const
{
    if (image_.isNull() && picture().pixels())
        image_ = picture_.image();
    return image_;
}

void Picture::paintEvent(QPaintEvent* event)
{
    if (picture().isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect area = event->rect() & QRect(QPoint(0, 0), picture_.size());
    if (devicePixelRatio() == 1.0) {
        if (const files::IndexedPixels* pixels = picture_.pixels()) {
            paintIndexed(painter, area, pixels->colours(),
                         [pixels](int y, int x, int count, const QRgb* table, QRgb* to) {
                             pixels->colourRow(y, x, count, table, to);
                         });
            return;
        }
        if (image_.format() == QImage::Format_Indexed8 && !image_.hasAlphaChannel()) {
            paintIndexed(painter, area, image_.colorTable(),
                         [this](int y, int x, int count, const QRgb* table, QRgb* to) {
                             const uchar* __restrict from = image_.constScanLine(y) + x;
                             QRgb* __restrict out = to;
                             for (int i = 0; i < count; ++i)
                                 out[i] = table[from[i]];
                         });
            return;
        }
    }
    if (drawn_.isNull()) {
        const QImage& shown = image();
        drawn_ =
            shown.convertToFormat(shown.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }
    painter.drawImage(QRect(QPoint(0, 0), picture_.size()), drawn_);
}

// A 16- or 256-colour bitmap is drawn a band of rows at a time, its pixels
// turned into the screen's through its colours as Qt turns them: drawn as it
// is, each pixel went the slow way, and turned whole at once it took fresh
// memory of four times its size.
template <class ColourRow>
void Picture::paintIndexed(QPainter& painter, const QRect& area, QList<QRgb> colours, const ColourRow& colourRow)
{
    constexpr int bandRows = 32;
    if (area.isEmpty())
        return;
    if (colours.isEmpty()) {
        for (int i = 0; i < 256; ++i)
            colours << qRgb(i, i, i);
    }
    colours.resize(256, 0xFF000000); // an index past the colours: black
    const QRgb* screen = colours.constData();
    const int width = area.width();
    if (band_.width() < width)
        band_ = QImage(width, bandRows, QImage::Format_RGB32);
    for (int top = area.top(); top <= area.bottom(); top += bandRows) {
        const int rows = std::min(bandRows, area.bottom() + 1 - top);
        for (int r = 0; r < rows; ++r)
            colourRow(top + r, area.left(), width, screen, reinterpret_cast<QRgb*>(band_.scanLine(r)));
        painter.drawImage(QPoint(area.left(), top), band_, QRect(0, 0, width, rows));
    }
}

} // namespace ui
