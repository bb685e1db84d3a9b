/*
 * Converts one field of a dBase record between its bytes and a QVariant. Text goes through the
 * table's CodePage, with trailing blanks and NULs trimmed. Numbers use the fixed-width ASCII form,
 * right-aligned. Reading takes a fast path for the plain form and falls back to from_chars. Blank
 * and all-asterisk fields read as Blank, and any result other than Value becomes a null QVariant.
 * SmallInt values are rounded half to even and checked against kSmallIntMin..kSmallIntMax. Writing
 * throws a DbfErrors failure naming the file and field rather than storing a wrong byte or a cut
 * number.
 */
#include "data/DbfCodec.h"

#include "data/DbfErrors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace data {

namespace {

// These powers of ten are all exact doubles. The fast path allows at most 15 digits, so the
// fraction index never passes 15.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool isPad(char c)
{
    return c == ' ' || c == '\0';
}

DbfCodec::Number parseGeneral(const char* p, const char* end, double& out)
{
    // std::from_chars does not accept a leading '+', so it is skipped here.
    if (*p == '+')
        ++p;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(p, end, v);
    // Text that is read whole but overflows, such as "1e999", is OutOfRange; anything else that is
    // not a finite number is NotANumber.
    if (ec == std::errc::result_out_of_range && ptr == end)
        return DbfCodec::Number::OutOfRange;
    if (ec != std::errc() || ptr != end || !std::isfinite(v))
        return DbfCodec::Number::NotANumber;
    out = v;
    return DbfCodec::Number::Value;
}

// A half to the even neighbour, as the engines round a small integer;
// whole numbers, nearly all of them, without the library call.
double roundHalfEven(double v)
{
    // Truncation detects whole values. For 2.5 it gives 2, which differs, and nearbyint under the
    // default rounding mode then gives 2, while 3.5 gives 4.
    const double whole = double(qint64(v));
    return whole == v ? v : std::nearbyint(v);
}

} // namespace

qsizetype DbfCodec::trimmedSize(const char* p, int size)
{
    qsizetype n = size;
    // Trailing spaces and NULs are dropped; a field made only of padding gives 0.
    while (n > 0 && isPad(p[n - 1]))
        --n;
    return n;
}

// One pass over the plain form dBase writes (blanks, [-]digits[.digits],
// blanks), exact for up to 15 significant digits: digits and power of ten
// are both exact doubles, so the one division rounds correctly. Anything
// else goes to from_chars.
DbfCodec::Number DbfCodec::parseNumber(const char* p, int size, double& out)
{
    const char* end = p + size;
    while (p < end && isPad(*p))
        ++p;
    if (p == end)
        return Number::Blank;
    const char* start = p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    quint64 mantissa = 0;
    int digits = 0;
    int fraction = -1;
    for (; p < end; ++p) {
        // The unsigned subtraction turns every non-digit into a large value, so one comparison
        // tests for 0-9.
        const unsigned digit = unsigned(*p - '0');
        if (digit < 10) {
            mantissa = mantissa * 10 + digit;
            ++digits;
            // fraction stays -1 until the point is seen, then counts the digits after it. "12.50"
            // gives mantissa 1250, 4 digits and fraction 2, so 1250/100 = 12.5.
            fraction += fraction >= 0;
        } else if (*p == '.' && fraction < 0) {
            fraction = 0;
        } else {
            break;
        }
    }
    while (p < end && isPad(*p))
        ++p;
    // The fast path applies only when nothing but padding follows and there are 1 to 15 digits.
    // Text such as "1.5e3", "12-" or 16 digits goes on to the later checks.
    if (p == end && digits > 0 && digits <= 15) {
        double v = double(mantissa);
        if (fraction > 0)
            v /= kPow10[fraction];
        out = negative ? -v : v;
        return Number::Value;
    }
    // A field holding only asterisks among padding reads as Blank.
    if (*start == '*' && onlyAsterisks(start, int(end - start)))
        return Number::Blank;
    // from_chars gets the text from its first to its last non-pad character.
    return parseGeneral(start, start + trimmedSize(start, int(end - start)), out);
}

bool DbfCodec::onlyAsterisks(const char* p, int size)
{
    bool any = false;
    for (int i = 0; i < size; ++i) {
        if (p[i] == '*')
            any = true;
        else if (!isPad(p[i]))
            return false;
    }
    return any;
}

QVariant DbfCodec::decode(const DbfField& f, const char* record, const CodePage& codePage)
{
    QVariant v;
    decodeInto(f, record, v, codePage);
    return v;
}

DbfCodec::Number DbfCodec::decodeInto(const DbfField& f, const char* record, QVariant& out, const CodePage& codePage)
{
    const char* p = record + f.offset;
    if (f.kind != FieldKind::SmallInt && f.kind != FieldKind::Float) {
        // A QString already held in `out` is reused, so reading row after row keeps its storage.
        if (out.metaType().id() != QMetaType::QString)
            out = QString();
        codePage.decodeInto(*static_cast<QString*>(out.data()), p, trimmedSize(p, f.width));
        return Number::Value;
    }
    double n = 0;
    const Number read = decodeNumber(f, record, n);
    // Blank, NotANumber and OutOfRange all give a null QVariant; the returned value tells the
    // caller which one it was.
    if (read != Number::Value)
        out = QVariant();
    else if (f.kind == FieldKind::SmallInt)
        out.setValue(int(n));
    else
        out.setValue(n);
    return read;
}

qsizetype DbfCodec::decodeText(const DbfField& f, const char* record, char16_t* out, const CodePage& codePage)
{
    const char* p = record + f.offset;
    const qsizetype size = trimmedSize(p, f.width);
    codePage.decodeInto(out, p, size);
    return size;
}

DbfCodec::Number DbfCodec::decodeNumber(const DbfField& f, const char* record, double& out)
{
    const Number n = parseNumber(record + f.offset, f.width, out);
    if (n != Number::Value || f.kind != FieldKind::SmallInt)
        return n;
    // The first test allows half a unit of margin. A value of exactly kSmallIntMax + 0.5 passes it
    // but may round to the even neighbour beyond the limit, hence the second check.
    if (!(out >= kSmallIntMin - 0.5 && out <= kSmallIntMax + 0.5))
        return Number::OutOfRange;
    out = roundHalfEven(out);
    return out >= kSmallIntMin && out <= kSmallIntMax ? Number::Value : Number::OutOfRange;
}

void DbfCodec::encode(const DbfField& f, char* record, const QVariant& v, const QString& file, const CodePage& codePage)
{
    char* dst = record + f.offset;
    // A null value writes blanks for a field of any kind.
    if (v.isNull()) {
        std::memset(dst, ' ', size_t(f.width));
        return;
    }
    if (f.kind == FieldKind::SmallInt || f.kind == FieldKind::Float)
        encodeNumber(f, dst, v, file);
    else
        encodeText(f, dst, v, file, codePage);
}

// What does not fit the width is cut, as before; what is kept must be in
// the code page, or nothing is stored: another byte would be another text.
void DbfCodec::encodeText(const DbfField& f, char* dst, const QVariant& v, const QString& file,
                          const CodePage& codePage)
{
    const QString text = v.toString();
    // The text is cut to the field's width in characters. Each character becomes one byte, so what
    // is kept fits; the error names the whole text and its first character the code page cannot
    // hold.
    const QStringView kept = QStringView(text).left(f.width);
    const std::optional<QByteArray> bytes = codePage.encode(kept);
    if (!bytes)
        throw DbfErrors::notInCodePage(file, f.name, text, kept[codePage.unencodable(kept)], codePage.name());
    const size_t n = size_t(bytes->size());
    std::memcpy(dst, bytes->constData(), n);
    std::memset(dst + n, ' ', size_t(f.width) - n);
}

void DbfCodec::encodeNumber(const DbfField& f, char* dst, const QVariant& v, const QString& file)
{
    double number = 0;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: number = v.toDouble(); break;
    case QMetaType::QString: {
        // A string value is read as Latin-1 by the same parser as stored fields, and a blank
        // string writes a blank field.
        const QByteArray text = v.toString().toLatin1();
        if (text.trimmed().isEmpty()) {
            std::memset(dst, ' ', size_t(f.width));
            return;
        }
        if (parseNumber(text.constData(), int(text.size()), number) != Number::Value)
            throw DbfErrors::notANumber(file, f.name, v.toString());
        break;
    }
    // Every other type, such as a bool or a date, is refused with its type name.
    default: throw DbfErrors::unsupportedValue(file, f.name, QString::fromLatin1(v.metaType().name()));
    }
    if (!std::isfinite(number))
        throw DbfErrors::notANumber(file, f.name, v.toString());
    char buf[400];
    // This writes the fixed form with f.decimals places: 3.14159 with 2 decimals gives "3.14".
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number, std::chars_format::fixed, f.decimals);
    if (ec != std::errc())
        throw DbfErrors::doesNotFit(file, f.name, QString::number(number, 'g', 15), f.width);
    const char* text = buf;
    // "-0.0" is what rounding a small negative gives; dBase writes zero.
    if (buf[0] == '-' && std::all_of(buf + 1, end, [](char c) { return c == '0' || c == '.'; }))
        ++text;
    const qsizetype size = end - text;
    // 12345.6 with one decimal is 7 characters long, so it fails for a field of width 6.
    if (size > f.width)
        throw DbfErrors::doesNotFit(file, f.name, QString::number(number, 'g', 15), f.width);
    // Blanks come before the number, so 3.14 in width 6 is stored as "  3.14".
    std::memset(dst, ' ', size_t(f.width - size));
    std::memcpy(dst + f.width - size, text, size_t(size));
}

} // namespace data
