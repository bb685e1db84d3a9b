#pragma once

#include "files/PictureData.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

namespace data {
class Station;
}

namespace files {

// Reading a Windows bitmap as the picture controls load one, with no
// widget in sight: the station check reads the plan pictures the same way.
class BitmapFile {
public:
    // Reads `fileName` (letter case ignored) in the station's folder,
    // through its file system. A file that cannot be opened fails with
    // "Cannot open file %s" naming `fileName`, one that is not a valid
    // bitmap with the reader's own message.
    static QImage read(const data::Station& station, const QString& fileName);
    // The same picture, a bitmap of the common kind as its file holds its
    // pixels; fails as read() fails.
    static PictureData load(const data::Station& station, const QString& fileName);

    // A bitmap read as far as read() could fail, its pixels decoded later.
    struct Pending {
        QSize size;
        // The picture load() would have given.
        std::function<PictureData()> decode;
    };
    // Fails as read() fails. A bitmap of the common kind (PlainBitmap) is
    // only looked at, and read from its file by decode(), which fails as
    // read() fails if the file has changed or gone since; `station` must
    // outlive decode(). Another uncompressed bitmap is decoded with its
    // first row of pixels only, which meets every check the whole decode
    // makes, and its bytes are kept for decode(); any other is decoded now.
    static Pending check(const data::Station& station, const QString& fileName);
};

} // namespace files
