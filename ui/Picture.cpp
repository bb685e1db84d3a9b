#include "ui/Picture.h"

#include "ui/Handler.h"

#include <QPainter>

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
    update();
}

void Picture::setImage(const QSize& size, std::function<QImage()> decode)
{
    decode_ = std::move(decode);
    image_ = QImage();
    drawn_ = QImage();
    resize(size);
    update();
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

void Picture::paintEvent(QPaintEvent*)
{
    if (image().isNull())
        return;
    // A 16-colour bitmap was converted pixel by pixel at every paint, which
    // cost more than the rest of the plan window; converted once, a paint
    // copies it.
    if (drawn_.isNull())
        drawn_ = image_.convertToFormat(image_.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                 : QImage::Format_RGB32);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(QPoint(0, 0), image_.size()), drawn_);
}

} // namespace ui
