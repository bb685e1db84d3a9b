/*
 * Holds either Qt's image or a bitmap's indexed pixels. Each query asks the pixels when they are
 * present and the image otherwise, and image() builds a new QImage from the pixels on every call.
 */
#include "files/PictureData.h"

namespace files {

PictureData::PictureData(QImage image) : image_(std::move(image))
{
}

PictureData::PictureData(IndexedPixels pixels) : pixels_(std::move(pixels))
{
}

bool PictureData::isNull() const
{
    return pixels_ ? pixels_->isNull() : image_.isNull();
}

QSize PictureData::size() const
{
    return pixels_ ? pixels_->size() : image_.size();
}

// A bitmap's colours are opaque.
bool PictureData::hasAlphaChannel() const
{
    return !pixels_ && image_.hasAlphaChannel();
}

QImage PictureData::image() const
{
    return pixels_ ? pixels_->toImage() : image_;
}

} // namespace files
