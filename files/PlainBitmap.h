#pragma once

#include "files/IndexedPixels.h"

#include <QByteArrayView>
#include <QImage>

#include <functional>
#include <optional>

namespace files {

// The common kind of plan picture, read straight from its file a few rows
// at a time instead of through the file's bytes held whole: an uncompressed
// Windows 3 bitmap of 4 or 8 bits per pixel with a full colour table, its
// pixels where the header says, every row there. Its pixels are kept as the
// file holds them, and make the image Qt's reader gives (8-bit indexed, the
// file's colours and resolution); a file of any other kind is left to that
// reader.
class PlainBitmap {
public:
    struct Header {
        int width = 0;
        int height = 0;
        bool topDown = false;
        int bits = 0;
        qint64 pixelsAt = 0;
        int dotsPerMeterX = 0;
        int dotsPerMeterY = 0;
        QList<QRgb> colours;

        qint64 stride() const { return (qint64(width) * bits + 31) / 32 * 4; }
    };

    // The most of a file's start that recognise() looks at.
    static constexpr qint64 headLength = 14 + 40 + 256 * 4;

    // The header of a file of this kind, from its first bytes (up to
    // headLength) and its size; nothing for any other file.
    static std::optional<Header> recognise(QByteArrayView head, qint64 fileSize);

    // Reads `size` bytes at `offset` into `buffer`: false if they cannot all be read.
    using ReadAt = std::function<bool(qint64 offset, char* buffer, qint64 size)>;
    // The pixels; null ones where there is no room for them; nothing if a
    // read failed.
    static std::optional<IndexedPixels> decode(const Header& header, const ReadAt& readAt);
};

} // namespace files
