#pragma once

#include "files/IndexedPixels.h"

#include <QImage>
#include <QSize>

#include <optional>

namespace files {

// A picture as read from its file: a bitmap of the common kind (PlainBitmap)
// keeps its pixels as the file holds them, any other is Qt's image.
class PictureData {
public:
    PictureData() = default;
    PictureData(QImage image); // not explicit: any image is a picture
    explicit PictureData(IndexedPixels pixels);

    bool isNull() const;
    QSize size() const;
    bool hasAlphaChannel() const;
    // The pixels as the file holds them, or nullptr for Qt's image.
    const IndexedPixels* pixels() const { return pixels_ ? &*pixels_ : nullptr; }
    // The picture as Qt's reader gives it: the image itself, or one made
    // from the pixels (each time: keep it where it is wanted again).
    QImage image() const;

private:
    QImage image_;
    std::optional<IndexedPixels> pixels_;
};

} // namespace files
