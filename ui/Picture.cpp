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

void Picture::setImage(const QImage& image)
{
    decode_ = nullptr;
    image_ = image;
    drawn_ = QImage();
    resize(image_.size());
    coverWhole();
    update();
}

void Picture::setImage(const QSize& size, std::function<QImage()> decode)
{
    decode_ = std::move(decode);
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
                 !decode_ && !image_.isNull() && !image_.hasAlphaChannel() && size() == image_.size());
}

const QImage& Picture::image() const
{
    if (decode_) {
        const std::function<QImage()> decode = std::move(decode_);
        decode_ = nullptr;
        runHandler([&] { image_ = decode(); });
    }
    return image_;
}

void Picture::paintEvent(QPaintEvent* event)
{
    if (image().isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (image_.format() == QImage::Format_Indexed8 && !image_.hasAlphaChannel() && devicePixelRatio() == 1.0) {
        paintIndexed(painter, event->rect() & QRect(QPoint(0, 0), image_.size()));
        return;
    }
    if (drawn_.isNull())
        drawn_ = image_.convertToFormat(image_.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                 : QImage::Format_RGB32);
    painter.drawImage(QRect(QPoint(0, 0), image_.size()), drawn_);
}

// A 16- or 256-colour bitmap is drawn a band of rows at a time, its pixels
// turned into the screen's through its colours as Qt turns them: drawn as it
// is, each pixel went the slow way, and turned whole at once it took fresh
// memory of four times its size.
void Picture::paintIndexed(QPainter& painter, const QRect& area)
{
    constexpr int bandRows = 32;
    if (area.isEmpty())
        return;
    QList<QRgb> colours = image_.colorTable();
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
        for (int r = 0; r < rows; ++r) {
            const uchar* __restrict from = image_.constScanLine(top + r) + area.left();
            QRgb* __restrict to = reinterpret_cast<QRgb*>(band_.scanLine(r));
            for (int x = 0; x < width; ++x)
                to[x] = screen[from[x]];
        }
        painter.drawImage(QPoint(area.left(), top), band_, QRect(0, 0, width, rows));
    }
}

} // namespace ui
