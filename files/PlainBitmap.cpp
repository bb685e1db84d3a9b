#include "files/PlainBitmap.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace files {

namespace {

constexpr qint64 fileHeader = 14;
constexpr qint32 windows3Header = 40;
// Qt's reader refuses more pixels than this; well below it, the height
// cannot matter to any of its checks.
constexpr qint64 sideLimit = 16384;
// Rows are read into a buffer of about this size, used again for each.
constexpr qint64 readBuffer = 32 * 1024;

// Each byte of a 4-bit row as the two pixels it holds.
struct PixelPairs {
    std::array<std::array<uchar, 2>, 256> of{};
    PixelPairs()
    {
        for (int b = 0; b < 256; ++b)
            of[size_t(b)] = {uchar(b >> 4), uchar(b & 0x0F)};
    }
};

void expandRow(const uchar* from, uchar* to, int width, int bits)
{
    if (bits == 8) {
        std::copy_n(from, width, to);
        return;
    }
    static const PixelPairs pairs;
    for (int i = 0; i < width / 2; ++i)
        std::memcpy(to + 2 * i, pairs.of[from[i]].data(), 2);
    if (width % 2)
        to[width - 1] = from[width / 2] >> 4;
}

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
    if (u32(14) != windows3Header || u16(26) != 1 || u32(30) != 0 || (header.bits != 4 && header.bits != 8))
        return std::nullopt;
    if (header.width <= 0 || header.width > sideLimit || height == 0 || qAbs(qint64(height)) > sideLimit)
        return std::nullopt;
    const int colours = 1 << header.bits;
    if (u32(46) != 0 && u32(46) != quint32(colours))
        return std::nullopt;
    const qint64 coloursAt = fileHeader + windows3Header;
    header.pixelsAt = u32(10);
    if (header.pixelsAt < coloursAt + colours * 4 || head.size() < coloursAt + colours * 4)
        return std::nullopt;
    header.topDown = height < 0;
    header.height = int(qAbs(height));
    if (header.pixelsAt + header.stride() * header.height > fileSize)
        return std::nullopt;
    header.dotsPerMeterX = i32(38);
    header.dotsPerMeterY = i32(42);
    for (int i = 0; i < colours; ++i) {
        const auto* c = reinterpret_cast<const uchar*>(h + coloursAt + 4 * i);
        header.colours << qRgb(c[2], c[1], c[0]);
    }
    return header;
}

std::optional<QImage> PlainBitmap::decode(const Header& header, const ReadAt& readAt)
{
    QImage image(header.width, header.height, QImage::Format_Indexed8);
    if (image.isNull())
        return image;
    image.setColorTable(header.colours);
    image.setDotsPerMeterX(header.dotsPerMeterX);
    image.setDotsPerMeterY(header.dotsPerMeterY);
    const qint64 stride = header.stride();
    const int rowsAtOnce = int(std::max<qint64>(1, readBuffer / stride));
    std::vector<char> buffer(size_t(stride * std::min(rowsAtOnce, header.height)));
    for (int fileRow = 0; fileRow < header.height; fileRow += rowsAtOnce) {
        const int rows = std::min(rowsAtOnce, header.height - fileRow);
        if (!readAt(header.pixelsAt + stride * fileRow, buffer.data(), stride * rows))
            return std::nullopt;
        for (int r = 0; r < rows; ++r) {
            const int y = header.topDown ? fileRow + r : header.height - 1 - (fileRow + r);
            expandRow(reinterpret_cast<const uchar*>(buffer.data()) + stride * r, image.scanLine(y), header.width,
                      header.bits);
        }
    }
    return image;
}

} // namespace files
