/*
 * Converts decimal text to and from the fixed-size packed-digit keys of a numeric index tag, and
 * orders two such keys. Byte 0 holds the position of the decimal point plus kZeroPoint. Byte 1
 * holds the digit count shifted left by two, with bit 0x80 marking a negative value. From byte 2
 * on, the significant digits are packed two to a byte, high nibble first.
 */
#include "data/MdxBcd.h"

#include <cstring>

namespace data {

namespace {

constexpr int kZeroPoint = 0x34;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isZero(const char* key)
{
    // Only the digit bytes are checked, so a key with no digits counts as zero whatever its sign
    // byte says.
    for (int i = 2; i < MdxBcd::kSize; ++i) {
        if (key[i] != 0)
            return false;
    }
    return true;
}

int signOf(const char* key)
{
    if (isZero(key))
        return 0;
    return (quint8(key[1]) & 0x80) ? -1 : 1;
}

QByteArray encode(bool negative, int point, const char* digits, int count)
{
    QByteArray key(MdxBcd::kSize, '\0');
    if (count == 0) {
        key[0] = char(kZeroPoint);
        key[1] = 0x01;
        return key;
    }
    key[0] = char(kZeroPoint + point);
    key[1] = char((count << 2) | 0x01 | (negative ? 0x80 : 0));
    for (int i = 0; i < count; ++i) {
        const int nibble = digits[i] - '0';
        key[2 + i / 2] = char(quint8(key[2 + i / 2]) | (i % 2 == 0 ? nibble << 4 : nibble));
    }
    return key;
}

} // namespace

QByteArray MdxBcd::fromText(const char* text, qsizetype size)
{
    qsizetype i = 0;
    while (i < size && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < size && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // The significant digits (leading zeros dropped, at most kDigits kept)
    // and where the point stands among them.
    char digits[kDigits];
    int count = 0;
    int point = 0;
    bool significant = false;
    // Each significant digit before the point moves the point one place right, including digits
    // past kDigits that are not kept, so a long number keeps its magnitude.
    for (; i < size && isDigit(text[i]); ++i) {
        significant = significant || text[i] != '0';
        if (!significant)
            continue;
        ++point;
        if (count < kDigits)
            digits[count++] = text[i];
    }
    if (i < size && text[i] == '.') {
        // Zeros after the point that come before any significant digit move the point left: "0.05"
        // ends with point -1 and the single digit 5.
        for (++i; i < size && isDigit(text[i]); ++i) {
            significant = significant || text[i] != '0';
            if (!significant)
                --point;
            else if (count < kDigits)
                digits[count++] = text[i];
        }
    }
    // Trailing zeros are dropped: "-12.50" becomes digits 125 with point 2, negative.
    while (count > 0 && digits[count - 1] == '0')
        --count;
    return encode(negative, point, digits, count);
}

int MdxBcd::compare(const char* a, const char* b)
{
    if (std::memcmp(a, b, kSize) == 0)
        return 0;
    const int sa = signOf(a);
    const int sb = signOf(b);
    if (sa != sb)
        return sa < sb ? -1 : 1;
    if (sa == 0)
        return 0;
    // With the same nonzero sign, the larger point is the larger magnitude, and left-aligned
    // digits compare bytewise. Multiplying by the sign reverses the order for negatives.
    int order = int(quint8(a[0])) - int(quint8(b[0]));
    if (order == 0)
        order = std::memcmp(a + 2, b + 2, kSize - 2);
    order = order < 0 ? -1 : (order > 0 ? 1 : 0);
    return sa * order;
}

QString MdxBcd::toText(const char* key)
{
    if (isZero(key))
        return QStringLiteral("0");
    // Writers disagree on the digit count of byte 1 (TDbf rounds it up to
    // even), so the digits are read up to the last one that is not 0.
    QString digits;
    for (int i = 0; i < kDigits; ++i) {
        const quint8 byte = quint8(key[2 + i / 2]);
        digits += QChar(u'0' + (i % 2 == 0 ? byte >> 4 : byte & 0x0F));
    }
    while (digits.endsWith(u'0'))
        digits.chop(1);
    const int point = int(quint8(key[0])) - kZeroPoint;
    // Point -1 with digits 5 gives 0.05, point 2 with 125 gives 12.5, and point 3 with 12 pads to
    // 120.
    if (point <= 0)
        digits = QStringLiteral("0.") + QString(-point, u'0') + digits;
    else if (point < digits.size())
        digits.insert(point, u'.');
    else
        digits += QString(point - digits.size(), u'0');
    return ((quint8(key[1]) & 0x80) ? QStringLiteral("-") : QString()) + digits;
}

} // namespace data
