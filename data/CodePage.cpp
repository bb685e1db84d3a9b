/*
 * Maps a dBase language-driver byte to its row in the driver table and to that code page's decode
 * and encode tables. The tables are built on first use. Decoding turns each byte into one UTF-16
 * unit, and encoding does the reverse by a search over the sorted upper half. A byte missing from
 * the driver table falls back to the Windows 1250 row but keeps the byte read, and a driver whose
 * texts cannot be read here gets no tables.
 */
#include "data/CodePage.h"

#include "data/CodePageTables.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace data {

// decode gives the character of every byte, and encode is kept sorted by character so that byteOf
// can binary-search it.
struct CodePage::Tables {
    std::array<char16_t, 256> decode{};
    // The upper half's characters with their bytes, by character.
    std::array<std::pair<char16_t, quint8>, 128> encode{};
    // How many leading entries of encode are filled; bytes that decode to U+FFFD, and later bytes
    // of a character already listed, are left out, so this can be under 128.
    int encodable = 0;
};

// One row of kDrivers: the header byte, the page it reads as, and the texts name() and
// description() return.
struct CodePage::Driver {
    quint8 byte;
    int codec; // into code_page_tables::kPages; -1: texts that cannot be read here
    // Read by name() only when codec is -1; a readable page's name comes from kPages instead.
    const char* label;
    const char* description;
};

namespace {

// The enumerators are indexes into code_page_tables::kPages, so their order must match that array,
// since build() and kTables are indexed by them.
enum : int {
    C437,
    C737,
    C850,
    C852,
    C857,
    C860,
    C861,
    C863,
    C865,
    C866,
    C874,
    C1250,
    C1251,
    C1252,
    C1253,
    C1254,
    C1255,
    C1256,
    MacRoman,
    MacCyrillic,
    MacLatin2,
    MacGreek,
    Unreadable = -1
};

// The dBase table of language drivers as dbfread and python3-dbf have it.
constexpr CodePage::Driver kDrivers[] = {
    {0x01, C437, nullptr, "U.S. MS-DOS"},
    {0x02, C850, nullptr, "International MS-DOS"},
    {0x03, C1252, nullptr, "Windows ANSI"},
    {0x04, MacRoman, nullptr, "Standard Macintosh"},
    {0x08, C865, nullptr, "Danish OEM"},
    {0x09, C437, nullptr, "Dutch OEM"},
    {0x0A, C850, nullptr, "Dutch OEM (secondary)"},
    {0x0B, C437, nullptr, "Finnish OEM"},
    {0x0D, C437, nullptr, "French OEM"},
    {0x0E, C850, nullptr, "French OEM (secondary)"},
    {0x0F, C437, nullptr, "German OEM"},
    {0x10, C850, nullptr, "German OEM (secondary)"},
    {0x11, C437, nullptr, "Italian OEM"},
    {0x12, C850, nullptr, "Italian OEM (secondary)"},
    {0x13, Unreadable, "932", "Japanese Shift-JIS"},
    {0x14, C850, nullptr, "Spanish OEM (secondary)"},
    {0x15, C437, nullptr, "Swedish OEM"},
    {0x16, C850, nullptr, "Swedish OEM (secondary)"},
    {0x17, C865, nullptr, "Norwegian OEM"},
    {0x18, C437, nullptr, "Spanish OEM"},
    {0x19, C437, nullptr, "English OEM (Britain)"},
    {0x1A, C850, nullptr, "English OEM (Britain) (secondary)"},
    {0x1B, C437, nullptr, "English OEM (U.S.)"},
    {0x1C, C863, nullptr, "French OEM (Canada)"},
    {0x1D, C850, nullptr, "French OEM (secondary)"},
    {0x1F, C852, nullptr, "Czech OEM"},
    {0x22, C852, nullptr, "Hungarian OEM"},
    {0x23, C852, nullptr, "Polish OEM"},
    {0x24, C860, nullptr, "Portuguese OEM"},
    {0x25, C850, nullptr, "Portuguese OEM (secondary)"},
    {0x26, C866, nullptr, "Russian OEM"},
    {0x37, C850, nullptr, "English OEM (U.S.) (secondary)"},
    {0x40, C852, nullptr, "Romanian OEM"},
    {0x4D, Unreadable, "936", "Chinese GBK (PRC)"},
    {0x4E, Unreadable, "949", "Korean (ANSI/OEM)"},
    {0x4F, Unreadable, "950", "Chinese Big 5 (Taiwan)"},
    {0x50, C874, nullptr, "Thai (ANSI/OEM)"},
    // "ANSI": the code page of the Windows machine that wrote the table
    // (shapelib stamps it on every table), 1250 for this program's users.
    {0x57, C1250, nullptr, "ANSI"},
    {0x58, C1252, nullptr, "Western European ANSI"},
    {0x59, C1252, nullptr, "Spanish ANSI"},
    {0x64, C852, nullptr, "Eastern European MS-DOS"},
    {0x65, C866, nullptr, "Russian MS-DOS"},
    {0x66, C865, nullptr, "Nordic MS-DOS"},
    {0x67, C861, nullptr, "Icelandic MS-DOS"},
    {0x68, Unreadable, "895", "Kamenicky (Czech) MS-DOS"},
    {0x69, Unreadable, "620", "Mazovia (Polish) MS-DOS"},
    {0x6A, C737, nullptr, "Greek MS-DOS (437G)"},
    {0x6B, C857, nullptr, "Turkish MS-DOS"},
    {0x78, Unreadable, "950", "Traditional Chinese (Hong Kong SAR, Taiwan) Windows"},
    {0x79, Unreadable, "949", "Korean Windows"},
    {0x7A, Unreadable, "936", "Chinese Simplified (PRC, Singapore) Windows"},
    {0x7B, Unreadable, "932", "Japanese Windows"},
    {0x7C, C874, nullptr, "Thai Windows"},
    {0x7D, C1255, nullptr, "Hebrew Windows"},
    {0x7E, C1256, nullptr, "Arabic Windows"},
    {0x96, MacCyrillic, nullptr, "Russian Macintosh"},
    {0x97, MacLatin2, nullptr, "Macintosh EE"},
    {0x98, MacGreek, nullptr, "Greek Macintosh"},
    {0xC8, C1250, nullptr, "Eastern European Windows"},
    {0xC9, C1251, nullptr, "Russian Windows"},
    {0xCA, C1254, nullptr, "Turkish Windows"},
    {0xCB, C1253, nullptr, "Greek Windows"},
    {0xF0, Unreadable, "UTF-8", "8-bit unicode"},
};

// The byte of the Eastern European Windows row, which forDriver falls back to and windows1250()
// asks for.
constexpr quint8 kWindows1250 = 0xC8;

// Only the upper half goes into encode, because byteOf answers characters below 0x80 itself; among
// bytes that decode to the same character, the lowest byte is kept.
CodePage::Tables build(int codec)
{
    CodePage::Tables t;
    const char16_t* characters = code_page_tables::kPages[codec].characters;
    std::copy(characters, characters + 256, t.decode.begin());
    for (int b = 0x80; b < 0x100; ++b) {
        const char16_t c = t.decode[size_t(b)];
        const auto end = t.encode.begin() + t.encodable;
        if (c == u'\uFFFD' || std::any_of(t.encode.begin(), end, [c](const auto& e) { return e.first == c; }))
            continue;
        t.encode[size_t(t.encodable++)] = {c, quint8(b)};
    }
    // Characters in encode are unique, so the pair sort orders by character alone.
    std::sort(t.encode.begin(), t.encode.begin() + t.encodable);
    return t;
}

// Each code page's tables are made the first time a table needs them.
template <size_t I>
const CodePage::Tables& tablesAt()
{
    // A function-local static, built once on the first call; C++ makes that first initialisation
    // thread-safe.
    static const CodePage::Tables tables = build(int(I));
    return tables;
}

// Builds one getter per page, so that a codec index known only at run time can reach the matching
// tablesAt<I> instance.
template <size_t... I>
constexpr auto tableGetters(std::index_sequence<I...>)
{
    return std::array<const CodePage::Tables& (*)(), sizeof...(I)>{&tablesAt<I>...};
}

constexpr auto kTables = tableGetters(std::make_index_sequence<code_page_tables::kPageCount>());

// Linear search over the driver table; nullptr when the byte is not listed.
const CodePage::Driver* entryFor(quint8 driver)
{
    const auto it = std::find_if(std::begin(kDrivers), std::end(kDrivers),
                                 [driver](const CodePage::Driver& d) { return d.byte == driver; });
    return it == std::end(kDrivers) ? nullptr : &*it;
}

bool isAscii(const unsigned char* bytes, qsizetype size)
{
    // ORing every byte leaves the high bit set if any byte has it; an empty input counts as ASCII.
    unsigned char any = 0;
    for (qsizetype i = 0; i < size; ++i)
        any |= bytes[i];
    return any < 0x80;
}

} // namespace

CodePage::CodePage(quint8 driver, const Driver* entry, const Tables* tables)
    : driver_(driver),
      entry_(entry),
      tables_(tables)
{
}

CodePage CodePage::forDriver(quint8 driver)
{
    // An unlisted byte takes the 1250 row, while driver_ still holds the byte that was passed in.
    const Driver* entry = entryFor(driver);
    if (!entry)
        entry = entryFor(kWindows1250);
    // No tables for a row whose codec is Unreadable.
    const Tables* tables = entry->codec >= 0 ? &kTables[size_t(entry->codec)]() : nullptr;
    return CodePage(driver, entry, tables);
}

CodePage CodePage::windows1250()
{
    return forDriver(kWindows1250);
}

QString CodePage::name() const
{
    return QString::fromUtf8(entry_->codec >= 0 ? code_page_tables::kPages[entry_->codec].label : entry_->label);
}

QString CodePage::description() const
{
    return QString::fromUtf8(entry_->description);
}

void CodePage::decodeInto(char16_t* out, const char* bytes, qsizetype size) const
{
    // out must have room for size units, because each byte yields exactly one.
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    // Pure ASCII is copied unchanged, without reading the page's table.
    if (isAscii(in, size)) {
        for (qsizetype i = 0; i < size; ++i)
            out[i] = in[i];
        return;
    }
    const char16_t* map = tables_->decode.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = map[in[i]];
}

void CodePage::decodeInto(QString& out, const char* bytes, qsizetype size) const
{
    // One UTF-16 unit per byte, so the string is sized to the byte count before it is filled in
    // place.
    out.resize(size);
    decodeInto(reinterpret_cast<char16_t*>(out.data()), bytes, size);
}

QString CodePage::decode(const char* bytes, qsizetype size) const
{
    QString out;
    decodeInto(out, bytes, size);
    return out;
}

int CodePage::byteOf(char16_t c) const
{
    // Below 0x80 a character is its own byte; above that, a character missing from encode gives
    // -1.
    if (c < 0x80)
        return c;
    const auto begin = tables_->encode.begin();
    const auto end = begin + tables_->encodable;
    const auto it = std::lower_bound(begin, end, c, [](const auto& e, char16_t v) { return e.first < v; });
    return it != end && it->first == c ? it->second : -1;
}

qsizetype CodePage::unencodable(QStringView text) const
{
    // Each UTF-16 unit is tested separately; the result is the index of the first unit with no
    // byte, or -1 when all fit, including for empty text.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (byteOf(text[i].unicode()) < 0)
            return i;
    }
    return -1;
}

std::optional<QByteArray> CodePage::encode(QStringView text) const
{
    // The result has one byte per unit; the first unit with no byte drops the whole result to
    // nullopt.
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int byte = byteOf(text[i].unicode());
        if (byte < 0)
            return std::nullopt;
        out[i] = char(byte);
    }
    return out;
}

} // namespace data
