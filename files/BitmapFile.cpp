#include "files/BitmapFile.h"

#include "files/PictureErrors.h"
#include "files/PictureFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>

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

} // namespace

QImage BitmapFile::read(const data::Station& station, const QString& fileName)
{
    return decoded(PictureFile::contents(station, fileName));
}

BitmapFile::Pending BitmapFile::check(const data::Station& station, const QString& fileName)
{
    QByteArray bytes = PictureFile::contents(station, fileName);
    const qint64 head = headLength(bytes);
    if (head == 0 || head >= bytes.size()) {
        const QImage image = decoded(bytes);
        return {image.size(), [image] { return image; }};
    }
    checkPixelsThere(bytes);
    const QImage first = readerImage(bytes.left(head));
    return {first.size(), [bytes = std::move(bytes)] { return readerImage(bytes); }};
}

} // namespace files
