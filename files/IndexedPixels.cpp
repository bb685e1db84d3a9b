/*
 * Keeps a bitmap's indexed rows exactly as read and colours them on demand. make() allocates a
 * shared buffer that the caller fills through rows(). row() turns a top-based row number into the
 * file's row order, and colourRow() and toImage() both read through it: the first colours a span
 * through the caller's table, the second expands every row to one byte a pixel.
 */
#include "files/IndexedPixels.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace files {

namespace {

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
    // An odd width leaves one pixel in the high half of the last byte: width 5 takes it from byte
    // 2.
    if (width % 2)
        to[width - 1] = from[width / 2] >> 4;
}

} // namespace

IndexedPixels IndexedPixels::make(const Layout& layout, QList<QRgb> colours)
{
    IndexedPixels pixels;
    pixels.layout_ = layout;
    pixels.colours_ = std::move(colours);
    // A failed allocation leaves rows_ empty instead of throwing, so isNull() reports that there
    // was no room.
    pixels.rows_.reset(new (std::nothrow) uchar[size_t(pixels.byteCount())]);
    return pixels;
}

const uchar* IndexedPixels::row(int y) const
{
    // Bottom-up files store the last row first: with height 10, y 0 reads file row 9.
    const int fileRow = layout_.topDown ? y : layout_.size.height() - 1 - y;
    return rows_.get() + layout_.stride() * fileRow;
}

void IndexedPixels::colourRow(int y, int x, int count, const QRgb* table, QRgb* to) const
{
    const uchar* __restrict from = row(y);
    QRgb* __restrict out = to;
    if (layout_.bits == 8) {
        from += x;
        for (int i = 0; i < count; ++i)
            out[i] = table[from[i]];
        return;
    }
    // Two pixels a byte, the left one in the high half.
    int i = 0;
    // An odd x starts in the low half of its byte: x 3 takes byte 1's low half, then the pairs
    // continue from byte 2.
    if (x % 2 && count > 0)
        out[i++] = table[from[x / 2] & 0x0F];
    const uchar* pairs = from + (x + i) / 2;
    for (; i + 1 < count; i += 2, ++pairs) {
        out[i] = table[*pairs >> 4];
        out[i + 1] = table[*pairs & 0x0F];
    }
    if (i < count)
        out[i] = table[*pairs >> 4];
}

QImage IndexedPixels::toImage() const
{
    if (isNull())
        return {};
    QImage image(layout_.size, QImage::Format_Indexed8);
    if (image.isNull())
        return image;
    image.setColorTable(colours_);
    image.setDotsPerMeterX(layout_.dotsPerMeterX);
    image.setDotsPerMeterY(layout_.dotsPerMeterY);
    for (int y = 0; y < layout_.size.height(); ++y)
        expandRow(row(y), image.scanLine(y), layout_.size.width(), layout_.bits);
    return image;
}

} // namespace files
