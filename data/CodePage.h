#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace data {

// The code page a table keeps its texts in, as the language-driver byte of
// its header (byte 29) names it by the dBase table of drivers that the other
// dBase readers use (dbfread, python3-dbf). Byte 0x00, 0x57 ("ANSI", which
// those read as 1252) and bytes the table lacks mean Windows-1250, the code
// page of the installation's tables.
//
// Every code page read here is single-byte and ASCII below 0x80. Decoding
// and encoding go through the program's own tables (CodePageTables, made from
// the reference the other readers use), the same on every platform: Qt's
// converters know these pages only where Qt was built with ICU.
class CodePage {
public:
    struct Driver;
    struct Tables;

    static CodePage forDriver(quint8 driver);
    static CodePage windows1250();

    // False where the driver names a code page whose texts cannot be read
    // here: a multi-byte one (East Asian, UTF-8) or one no converter knows
    // (Kamenický, Mazovia).
    bool readable() const { return tables_ != nullptr; }
    quint8 driver() const { return driver_; }
    // As messages name it: "852", "1250", "Mac Roman".
    QString name() const;
    // The driver's description in the dBase table ("Eastern European MS-DOS").
    QString description() const;

    // Decodes `size` bytes into `out`, which has room for them. Bytes below
    // 0x80 are ASCII, and a text of only those is widened without the table.
    void decodeInto(char16_t* out, const char* bytes, qsizetype size) const;
    // Decodes into `out`, reusing its storage.
    void decodeInto(QString& out, const char* bytes, qsizetype size) const;
    QString decode(const char* bytes, qsizetype size) const;

    // The bytes of `text`, one per character; nullopt when the code page
    // has no byte for one of them (unencodable() says which).
    std::optional<QByteArray> encode(QStringView text) const;
    // The position of the first character of `text` the code page cannot
    // hold, or -1 when it holds them all.
    qsizetype unencodable(QStringView text) const;

private:
    CodePage(quint8 driver, const Driver* entry, const Tables* tables);
    int byteOf(char16_t c) const;

    quint8 driver_;
    const Driver* entry_;
    const Tables* tables_;
};

} // namespace data
