/*
 * Turns table records and looked-for values into one tag's key bytes, and orders those bytes.
 * Number keys come from MdxBcd, and date keys are little-endian doubles of the Julian day. The
 * constructor settles the key type once, and compare, fromRecord and fromValue all branch on it. A
 * tag whose length does not suit its type therefore falls through to byte comparison and text
 * keys. typeFor gives the type and length a new tag takes from its field.
 */
#include "data/MdxKey.h"

#include "data/CodePage.h"
#include "data/DbfFile.h"
#include "data/MdxBcd.h"
#include "data/MdxTag.h"

#include <QDate>
#include <QtEndian>

#include <charconv>
#include <cstring>

namespace data {

namespace {

double dateValue(const char* key)
{
    // The eight key bytes hold a little-endian double, so a blank date's 0.0 sorts before any
    // positive day.
    return qFromLittleEndian<double>(key);
}

int order(double a, double b)
{
    // Two NaNs, or a NaN against any value, come out equal, since neither < nor > holds.
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// Keys of a length their type cannot have compare as bytes: they are read,
// never written (such a tag refuses writes).
MdxKey::MdxKey(char type, int length, bool descending) : type_(type), length_(length), descending_(descending)
{
    // An 'N' or 'F' key must be MdxBcd::kSize bytes and a 'D' key 8; otherwise the type becomes
    // '?', which every method here treats as text. For example, a 'D' tag stored with length 10
    // compares its keys with memcmp over 10 bytes.
    if (((type_ == 'N' || type_ == 'F') && length_ != MdxBcd::kSize) || (type_ == 'D' && length_ != 8))
        type_ = '?';
}

int MdxKey::compare(const char* a, const char* b) const
{
    int result = 0;
    if (type_ == 'N' || type_ == 'F')
        result = MdxBcd::compare(a, b);
    else if (type_ == 'D')
        result = order(dateValue(a), dateValue(b));
    else
        result = std::memcmp(a, b, size_t(length_));
    // Cutting the result to -1, 0 or 1 before negating keeps a descending order exact, since
    // memcmp may return any int.
    result = result < 0 ? -1 : (result > 0 ? 1 : 0);
    return descending_ ? -result : result;
}

QByteArray MdxKey::fromRecord(const DbfField& field, const char* record) const
{
    const char* text = record + field.offset;
    if (type_ == 'N' || type_ == 'F')
        return MdxBcd::fromText(text, field.width);
    if (type_ == 'D')
        return dateKey(text, field.width);
    // A text key is the field's raw bytes cut or blank-padded to the key length: a 10-byte field
    // under a 12-byte key gets two trailing blanks.
    return textKey(QByteArray(text, field.width));
}

QByteArray MdxKey::fromValue(const QVariant& value, const CodePage& codePage) const
{
    if (type_ == 'N' || type_ == 'F')
        return numberKey(value);
    if (type_ == 'D') {
        // A QDate is turned into its yyyyMMdd text, so it goes through dateKey exactly as a stored
        // field does.
        if (value.typeId() == QMetaType::QDate)
            return dateKey(value.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1().constData(), 8);
        const QByteArray text = value.toString().toLatin1();
        return dateKey(text.constData(), text.size());
    }
    // A QByteArray is taken as table bytes already, and other values are encoded in the code page.
    // A text the code page cannot hold, or one longer than the key, gives an empty result, so a
    // look-up finds nothing rather than matching a cut key.
    const std::optional<QByteArray> bytes =
        value.typeId() == QMetaType::QByteArray ? value.toByteArray() : codePage.encode(value.toString());
    if (!bytes || bytes->size() > length_)
        return {};
    return textKey(*bytes);
}

QByteArray MdxKey::textKey(const QByteArray& bytes) const
{
    // After cutting and padding, a key is always exactly length_ bytes.
    QByteArray key = bytes.left(length_);
    key.append(QByteArray(length_ - key.size(), ' '));
    return key;
}

QByteArray MdxKey::numberKey(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // The shortest decimal that reads back as the same double: the digits
        // a field holding that value was written with.
        char text[400];
        // 400 bytes hold the fixed notation of any finite double: the largest has 309 integer
        // digits, and the smallest subnormal has a few hundred digits after the point.
        const auto [end, error] = std::to_chars(text, text + sizeof text, value.toDouble(), std::chars_format::fixed);
        if (error != std::errc())
            return {};
        return MdxBcd::fromText(text, end - text);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return MdxBcd::fromText(value.toString().toLatin1());
    // Text and other types lose surrounding blanks first, so " 42 " keys the same as 42.
    default: return MdxBcd::fromText(value.toString().trimmed().toLatin1());
    }
}

std::pair<char, int> MdxKey::typeFor(const DbfField& field)
{
    // A character field is indexed at its own width only when that fits a key. 'N' and 'F' fields
    // get BCD keys whatever their width, and 'D' fields get 8-byte dates. Anything else, a longer
    // character field included, gives type 0.
    if (field.type == 'C' && field.width >= 1 && field.width <= MdxTag::kMaxKeyLength)
        return {'C', field.width};
    if (field.type == 'N' || field.type == 'F')
        return {'N', MdxBcd::kSize};
    if (field.type == 'D')
        return {'D', 8};
    return {0, 0};
}

QByteArray MdxKey::dateKey(const char* text, qsizetype size)
{
    // Only the first 8 characters are read. Text that is not a valid yyyyMMdd date, blanks
    // included, stores 0.0, the same key as an empty field.
    const QDate date =
        QDate::fromString(QString::fromLatin1(text, std::min<qsizetype>(size, 8)), QStringLiteral("yyyyMMdd"));
    QByteArray key(8, '\0');
    qToLittleEndian<double>(date.isValid() ? double(date.toJulianDay()) : 0.0, key.data());
    return key;
}

} // namespace data
