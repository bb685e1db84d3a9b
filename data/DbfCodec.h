#pragma once

#include "data/CodePage.h"
#include "data/DbfField.h"

#include <QVariant>

namespace data {

// Field values in and out of raw records. Texts are in the table's code
// page; numbers are read and written without regard to the C locale, so a
// Polish decimal comma never reaches a file.
class DbfCodec {
public:
    // What the bytes of a number field hold: nothing but blanks (or
    // asterisks, see onlyAsterisks), a value, no number ("12a4"), or a
    // number beyond what the field's kind holds.
    enum class Number { Blank, Value, NotANumber, OutOfRange };
    static constexpr double kSmallIntMin = -32768;
    static constexpr double kSmallIntMax = 32767;

    // A null QVariant for a blank number (or one that cannot be read, which
    // the returned Number tells); text without trailing blanks; int for a
    // small integer; double for floating-point; the raw text, trailing
    // blanks removed, for Other.
    static QVariant decode(const DbfField& f, const char* record, const CodePage& codePage);
    // As decode, but reuses the text storage `out` already holds.
    static Number decodeInto(const DbfField& f, const char* record, QVariant& out, const CodePage& codePage);
    // The scan's reads, without a QVariant. The text of a field without its
    // trailing blanks, decoded into `out` (room for the field's width); its
    // length is returned.
    static qsizetype decodeText(const DbfField& f, const char* record, char16_t* out, const CodePage& codePage);
    // A SmallInt or Float field's value into `out`, a small integer rounded
    // to a whole number, a half to the even one.
    static Number decodeNumber(const DbfField& f, const char* record, double& out);
    // Stores `v` at the field's place in `record`; null blanks the field. A
    // text the code page cannot hold is refused. `file` names the table in
    // messages.
    static void encode(const DbfField& f, char* record, const QVariant& v, const QString& file,
                       const CodePage& codePage);

    // The number in `size` bytes, blanks around it allowed, into `out`.
    static Number parseNumber(const char* p, int size, double& out);
    // Whether `size` bytes hold asterisks and blanks only: how shapelib
    // stores a missing number and dBase one too wide for its field. Every
    // other dBase reader takes them for a blank, and so does this one.
    static bool onlyAsterisks(const char* p, int size);

private:
    static void encodeText(const DbfField& f, char* dst, const QVariant& v, const QString& file,
                           const CodePage& codePage);
    static void encodeNumber(const DbfField& f, char* dst, const QVariant& v, const QString& file);
    static qsizetype trimmedSize(const char* p, int size);
};

} // namespace data
