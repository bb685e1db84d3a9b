#pragma once

#include <QImage>
#include <QList>
#include <QSize>

#include <memory>

namespace files {

// The pixels of a 16- or 256-colour bitmap as its file holds them: rows of 4
// or 8 bits a pixel, each padded to 4 bytes, the bottom row first unless the
// bitmap is top-down. Read into memory as they are, they take half the room
// of Qt's 8-bit image at 16 colours and need no pass over them; a picture
// turns them into the screen's colours a few rows at a time as it draws.
// Copies share the pixels.
class IndexedPixels {
public:
    struct Layout {
        QSize size;
        int bits = 8; // 4 or 8
        bool topDown = false;
        int dotsPerMeterX = 0;
        int dotsPerMeterY = 0;

        qint64 stride() const { return (qint64(size.width()) * bits + 31) / 32 * 4; }
    };

    IndexedPixels() = default;
    // Room for the rows of `layout`, to be filled through rows() before the
    // first copy is made; a null one where there is no room.
    static IndexedPixels make(const Layout& layout, QList<QRgb> colours);

    bool isNull() const { return !rows_; }
    QSize size() const { return layout_.size; }
    const QList<QRgb>& colours() const { return colours_; }
    // The rows as the file has them, stride() bytes each.
    char* rows() { return reinterpret_cast<char*>(rows_.get()); }
    qint64 byteCount() const { return layout_.stride() * layout_.size.height(); }

    // `count` pixels of row `y` (0 at the top) from `x`, in the colours of
    // `table`, which has an entry for each index the pixels may hold.
    void colourRow(int y, int x, int count, const QRgb* table, QRgb* to) const;
    // The picture as Qt's reader gives it: 8-bit indexed, with the file's
    // colours and resolution; null where there is no room for it.
    QImage toImage() const;

private:
    const uchar* row(int y) const;

    Layout layout_;
    QList<QRgb> colours_;
    std::shared_ptr<uchar[]> rows_;
};

} // namespace files
