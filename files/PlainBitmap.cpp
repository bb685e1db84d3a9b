/*
 * Recognises a plain indexed bitmap from its first bytes and its file size, then reads the pixel
 * rows straight into IndexedPixels. recognise() checks the header fields and collects the colour
 * table into a Header. decode() sizes the buffer from that Header and fills it through the
 * caller's ReadAt.
 */
#include "files/PlainBitmap.h"

#include <QtEndian>

#include <algorithm>

namespace files {

namespace {

constexpr qint64 fileHeader = 14;
constexpr qint32 windows3Header = 40;
// Qt's reader refuses more pixels than this; well below it, the height
// cannot matter to any of its checks.
constexpr qint64 sideLimit = 16384;
// Rows are read about this many bytes at a time.
constexpr qint64 readChunk = 32 * 1024;

} // namespace

std::optional<PlainBitmap::Header> PlainBitmap::recognise(QByteArrayView head, qint64 fileSize)
{
    if (head.size() < fileHeader + windows3Header || !head.startsWith("BM"))
        return std::nullopt;
    const char* h = head.data();
    const auto u16 = [h](int at) { return qFromLittleEndian<quint16>(h + at); };
    const auto u32 = [h](int at) { return qFromLittleEndian<quint32>(h + at); };
    const auto i32 = [h](int at) { return qFromLittleEndian<qint32>(h + at); };
    Header header;
    header.width = i32(18);
    const qint32 height = i32(22);
    header.bits = u16(28);
    // This kind needs a 40-byte info header, one plane, no compression and 4 or 8 bits a pixel.
    if (u32(14) != windows3Header || u16(26) != 1 || u32(30) != 0 || (header.bits != 4 && header.bits != 8))
        return std::nullopt;
    if (header.width <= 0 || header.width > sideLimit || height == 0 || qAbs(qint64(height)) > sideLimit)
        return std::nullopt;
    const int colours = 1 << header.bits;
    // A colours-used field of 0 means a full table; any count other than 16 or 256 here is left to
    // Qt's reader.
    if (u32(46) != 0 && u32(46) != quint32(colours))
        return std::nullopt;
    const qint64 coloursAt = fileHeader + windows3Header;
    header.pixelsAt = u32(10);
    if (header.pixelsAt < coloursAt + colours * 4 || head.size() < coloursAt + colours * 4)
        return std::nullopt;
    header.topDown = height < 0;
    header.height = int(qAbs(height));
    // Every row must lie inside the file: 101 pixels at 8 bits give a 104-byte stride, so 50 rows
    // need 5200 bytes after pixelsAt.
    if (header.pixelsAt + header.stride() * header.height > fileSize)
        return std::nullopt;
    header.dotsPerMeterX = i32(38);
    header.dotsPerMeterY = i32(42);
    for (int i = 0; i < colours; ++i) {
        const auto* c = reinterpret_cast<const uchar*>(h + coloursAt + 4 * i);
        // Table entries are stored blue, green, red, then one unused byte.
        header.colours << qRgb(c[2], c[1], c[0]);
    }
    return header;
}

std::optional<IndexedPixels> PlainBitmap::decode(const Header& header, const ReadAt& readAt)
{
    IndexedPixels pixels = IndexedPixels::make(
        {QSize(header.width, header.height), header.bits, header.topDown, header.dotsPerMeterX, header.dotsPerMeterY},
        header.colours);
    // Pixels with no room are returned as they are, not as nothing, so the caller can tell a lack
    // of memory from a failed read.
    if (pixels.isNull())
        return pixels;
    // The rows straight into their place, some at a time.
    const qint64 stride = header.stride();
    // Each read holds whole rows: a 104-byte stride gives 315 rows, 32760 bytes, and a stride
    // above 32 KiB reads one row at a time.
    const qint64 atOnce = std::max<qint64>(1, readChunk / stride) * stride;
    for (qint64 done = 0; done < pixels.byteCount(); done += atOnce) {
        if (!readAt(header.pixelsAt + done, pixels.rows() + done, std::min(atOnce, pixels.byteCount() - done)))
            return std::nullopt;
    }
    return pixels;
}

} // namespace files
