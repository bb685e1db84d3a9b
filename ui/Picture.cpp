#include "ui/Picture.h"

#include "ui/BitmapFile.h"

#include <QPainter>

namespace ui {

Picture::Picture(const char* name, QWidget* parent, const QRect& geometry) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
    setAttribute(Qt::WA_TransparentForMouseEvents); // the plan reacts to its markers only
}

void Picture::loadFromFile(const QString& fileName)
{
    image_ = BitmapFile::read(fileName);
    resize(image_.size());
    update();
}

void Picture::paintEvent(QPaintEvent*)
{
    if (image_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(QPoint(0, 0), image_.size()), image_);
}

} // namespace ui
