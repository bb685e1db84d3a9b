#pragma once

#include <QByteArray>
#include <QString>

namespace data {

// Windows-1250, the code page of the installation's tables and the page
// files. Decoding is CodePage's.
class Win1250 {
public:
    static QString decode(const char* bytes, qsizetype size);
    static QString decode(const QByteArray& bytes) { return decode(bytes.constData(), bytes.size()); }
    // Decodes into `out`, reusing its storage.
    static void decodeInto(QString& out, const char* bytes, qsizetype size);
    // Characters the code page lacks become '?'.
    static QByteArray encode(const QString& text);
    // True when every character of `text` has a byte of its own.
    static bool canEncode(const QString& text);
};

} // namespace data
