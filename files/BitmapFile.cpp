#include "files/BitmapFile.h"

#include "data/FileSystem.h"
#include "files/PictureErrors.h"
#include "files/PictureFile.h"
#include "files/PlainBitmap.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <memory>
#include <optional>

namespace files {

namespace {

// Qt's reader takes a bitmap whose file ends before its pixels and fills
// the rest itself, so a header that lies about the size would show a picture
// the file does not hold. An uncompressed bitmap needs all its rows but the
// last row's padding; compressed ones are left to the reader.
bool pixelsMissing(QIODevice& file)
{
    const QByteArray h = file.peek(30 + 4);
    if (h.size() < 26 || !h.startsWith("BM"))
        return false;
    const auto u16 = [&h](int at) { return qFromLittleEndian<quint16>(h.constData() + at); };
    const auto u32 = [&h](int at) { return qFromLittleEndian<quint32>(h.constData() + at); };
    const quint32 infoSize = u32(14);
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    if (infoSize == 12) { // the OS/2 header
        width = u16(18);
        height = u16(20);
        bits = u16(24);
    } else if (infoSize >= 40 && h.size() >= 34) {
        width = qFromLittleEndian<qint32>(h.constData() + 18);
        height = qAbs(qint64(qFromLittleEndian<qint32>(h.constData() + 22)));
        bits = u16(28);
        const quint32 compression = u32(30);
        if (compression != 0 && compression != 3 && compression != 6)
            return false;
    } else {
        return false;
    }
    if (width <= 0 || height <= 0 || bits <= 0)
        return false;
    const qint64 rowBytes = (width * bits + 7) / 8;
    const qint64 stride = (width * bits + 31) / 32 * 4;
    return qint64(u32(10)) + stride * (height - 1) + rowBytes > file.size();
}

QImage readerImage(const QByteArray& bytes)
{
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    QImageReader reader(&file, "bmp");
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull())
        throw PictureErrors::badImage(reader.errorString());
    return image;
}

void checkPixelsThere(const QByteArray& bytes)
{
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    if (pixelsMissing(file))
        throw PictureErrors::noImageData();
}

QImage decoded(const QByteArray& bytes)
{
    checkPixelsThere(bytes);
    return readerImage(bytes);
}

// How much of an uncompressed bitmap the reader looks at before its pixels
// (the headers, the bit masks and the largest colour table, or up to where
// the pixels start), and then a row of pixels, so that the colours are not
// cut short. The reader cannot fail on uncompressed rows: a short one only
// ends the decoding. 0 for a bitmap of any other kind, decoded whole.
qint64 headLength(const QByteArray& bytes)
{
    if (bytes.size() < 54 || !bytes.startsWith("BM"))
        return 0;
    const char* h = bytes.constData();
    const quint32 infoSize = qFromLittleEndian<quint32>(h + 14);
    if (infoSize != 40 && infoSize != 108 && infoSize != 124)
        return 0;
    const qint64 width = qFromLittleEndian<qint32>(h + 18);
    const int bits = qFromLittleEndian<quint16>(h + 28);
    const quint32 compression = qFromLittleEndian<quint32>(h + 30);
    const qint64 offset = qFromLittleEndian<quint32>(h + 10);
    if (compression != 0 || width <= 0 || width > 65535 || (bits != 1 && bits != 4 && bits != 8 && bits != 24))
        return 0;
    constexpr qint64 largestColourTable = 256 * 4;
    const qint64 beforePixels = std::max(offset, 14 + qint64(infoSize) + largestColourTable);
    return beforePixels + (width * bits + 31) / 32 * 4 + 1;
}

// The head of an uncompressed bitmap (headLength) told it has one row, so
// that the reader checks it without making room for all its rows; empty
// where the height could matter to the reader's checks (none, or too many
// pixels to be sure that all of them would fit), and the whole must be read.
QByteArray oneRowHead(const QByteArray& bytes, qint64 head)
{
    const qint64 width = qFromLittleEndian<qint32>(bytes.constData() + 18);
    const qint32 height = qFromLittleEndian<qint32>(bytes.constData() + 22);
    const qint64 rows = qAbs(qint64(height));
    constexpr qint64 fewPixels = 16384LL * 16384;
    const qint64 room = qint64(QImageReader::allocationLimit()) << 20;
    if (rows == 0 || width * rows > fewPixels || (room > 0 && width * rows * 4 > room))
        return {};
    QByteArray copy = bytes.left(head);
    qToLittleEndian<qint32>(height < 0 ? -1 : 1, copy.data() + 22);
    return copy;
}

QSize headerSize(const QByteArray& bytes)
{
    const qint32 height = qFromLittleEndian<qint32>(bytes.constData() + 22);
    return {qFromLittleEndian<qint32>(bytes.constData() + 18), int(qAbs(qint64(height)))};
}

// The header of a file of the common kind (PlainBitmap), read from the
// open file; nothing for a file of another kind.
std::optional<PlainBitmap::Header> plainHeader(data::File& file)
{
    data::FileInfo info;
    if (file.info(info) != 0)
        return std::nullopt;
    QByteArray head(std::min(info.size, PlainBitmap::headLength), Qt::Uninitialized);
    if (file.read(0, head.data(), head.size()) != head.size())
        return std::nullopt;
    return PlainBitmap::recognise(head, info.size);
}

// The pixels of a file of the common kind, read from the file without its
// bytes held whole; nothing where there is no room for them.
std::optional<IndexedPixels> plainPixels(data::File& file, const PlainBitmap::Header& header, const QString& fileName)
{
    std::optional<IndexedPixels> pixels = PlainBitmap::decode(
        header, [&file](qint64 offset, char* buffer, qint64 size) { return file.read(offset, buffer, size) == size; });
    if (!pixels)
        throw PictureErrors::cannotOpenFile(fileName);
    if (pixels->isNull())
        return std::nullopt; // the reader words it
    return pixels;
}

} // namespace

QImage BitmapFile::read(const data::Station& station, const QString& fileName)
{
    return load(station, fileName).image();
}

PictureData BitmapFile::load(const data::Station& station, const QString& fileName)
{
    const std::unique_ptr<data::File> file = PictureFile::open(station, fileName);
    if (const std::optional<PlainBitmap::Header> header = plainHeader(*file)) {
        if (std::optional<IndexedPixels> plain = plainPixels(*file, *header, fileName))
            return PictureData(*std::move(plain));
    }
    return decoded(PictureFile::contents(*file, fileName));
}

BitmapFile::Pending BitmapFile::check(const data::Station& station, const QString& fileName)
{
    QByteArray bytes;
    {
        const std::unique_ptr<data::File> file = PictureFile::open(station, fileName);
        if (const std::optional<PlainBitmap::Header> header = plainHeader(*file))
            return {QSize(header->width, header->height), [&station, fileName] { return load(station, fileName); }};
        bytes = PictureFile::contents(*file, fileName);
    }
    const qint64 head = headLength(bytes);
    if (head == 0 || head >= bytes.size()) {
        const QImage image = decoded(bytes);
        return {image.size(), [image] { return PictureData(image); }};
    }
    checkPixelsThere(bytes);
    QSize size;
    if (const QByteArray oneRow = oneRowHead(bytes, head); !oneRow.isEmpty()) {
        readerImage(oneRow);
        size = headerSize(bytes);
    } else {
        size = readerImage(bytes.left(head)).size();
    }
    return {size, [bytes = std::move(bytes)] { return PictureData(readerImage(bytes)); }};
}

} // namespace files
