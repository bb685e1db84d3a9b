/*
 * Tests the reading side of the dBase table code. It checks how a field's type, width and decimals
 * pick its kind, and how DbfCodec turns a field's raw bytes into a QVariant. It checks how DbfFile
 * refuses numbers it cannot read, and how it opens dBase III, IV and 7 layouts. It also checks
 * when DbfFile trusts or refuses the header's record count, that it shares one object per file,
 * and that it notices changes other programs make to the file. Most tests build tables as raw
 * bytes with rawTable, putLe16 and putLe32, so they can hold layouts and damage the writer never
 * produces, then read them back through DbfFile::open, readRows or a Scanner.
 */
#include "data/DbfCodec.h"
#include "data/DbfFile.h"
#include "data/Failure.h"
#include "data/Win1250.h"
#include "tests/data/DbfTestSupport.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using data::DbfField;
using data::DbfFile;
using data::FieldKind;
using namespace dbf_test;

namespace {

// Gives the Windows-1250 bytes of a text, so the Polish cases can hand the codec exactly what a
// file would hold and expect the same text back.
QByteArray cp1250(const QString& text)
{
    return data::Win1250::encode(text);
}

// Builds a lone field that starts right after the one-byte deleted flag, hence offset 1. Each test
// prefixes its raw value with a space to form such a record. The kind comes from DbfField::kindOf,
// the rule the first test pins down.
DbfField field(char type, int width, int decimals)
{
    DbfField f;
    f.name = QStringLiteral("F");
    f.type = type;
    f.width = width;
    f.decimals = decimals;
    f.offset = 1;
    f.kind = DbfField::kindOf(type, width, decimals);
    return f;
}

} // namespace

// The cases mark the boundaries. N and F with width up to 4 and no decimals are SmallInt. Width 5,
// or any decimals, makes a Float. C is Text at every width tried, and D, L and M fall to Other.
TEST(DbfRead, KindFollowsTypeWidthAndDecimals)
{
    struct Case {
        char type;
        int width;
        int decimals;
        FieldKind kind;
    };
    const Case cases[] = {
        {'C', 1, 0, FieldKind::Text},     {'C', 254, 0, FieldKind::Text},   {'N', 1, 0, FieldKind::SmallInt},
        {'N', 4, 0, FieldKind::SmallInt}, {'F', 4, 0, FieldKind::SmallInt}, {'N', 5, 0, FieldKind::Float},
        {'N', 4, 1, FieldKind::Float},    {'N', 10, 1, FieldKind::Float},   {'F', 8, 0, FieldKind::Float},
        {'D', 8, 0, FieldKind::Other},    {'L', 1, 0, FieldKind::Other},    {'M', 10, 0, FieldKind::Other},
    };
    for (const Case& c : cases) {
        // Prints type, width and decimals, for example N4.0, so a failing row of the table can be
        // found.
        SCOPED_TRACE(testing::Message() << c.type << c.width << "." << c.decimals);
        EXPECT_EQ(DbfField::kindOf(c.type, c.width, c.decimals), c.kind);
    }
}

// Checks the value and its metatype, so a SmallInt field must give an int and a Float field a
// double. Worked examples: a SmallInt rounds ' 2.5' to 2 and ' 3.5' to 4, and '-3e4' gives -30000
// because exponents are read. Blanks or NUL bytes give null. A C field drops trailing spaces and
// NULs but keeps leading spaces, so '  ITA' stays as it is.
TEST(DbfRead, DecodesEveryKindFromItsBytes)
{
    struct Case {
        char type;
        int width;
        int decimals;
        QByteArray raw;
        QVariant expected;
    };
    const Case cases[] = {
        {'N', 2, 0, "21", 21},
        {'N', 4, 0, "  -3", -3},
        {'N', 4, 0, "-3  ", -3},
        {'N', 4, 0, "    ", QVariant()},
        {'N', 4, 0, QByteArray(4, '\0'), QVariant()},
        {'N', 4, 0, "  +7", 7},
        {'N', 4, 0, " 2.5", 2},
        {'N', 4, 0, " 3.5", 4},
        {'N', 4, 0, "-3e4", -30000},
        {'N', 10, 1, "      12.5", 12.5},
        {'N', 10, 1, "      -0.5", -0.5},
        {'N', 10, 1, "       0.0", 0.0},
        {'N', 10, 1, "          ", QVariant()},
        {'N', 10, 2, "       .25", 0.25},
        {'N', 10, 0, "        5.", 5.0},
        {'N', 10, 0, "     1.5e3", 1500.0},
        {'F', 20, 0, "   12345678901234567", 12345678901234567.0},
        {'N', 20, 3, "     1234567.891    ", 1234567.891},
        {'N', 8, 0, "    8000", 8000.0},
        {'C', 10, 0, "Iz101     ", QStringLiteral("Iz101")},
        {'C', 10, 0, QByteArray("  ITA  \0\0\0", 10), QStringLiteral("  ITA")},
        {'C', 10, 0, "          ", QString()},
        {'C', 9, 0, cp1250(QStringLiteral("ąćęłńóśźż")), QStringLiteral("ąćęłńóśźż")},
        {'C', 9, 0, cp1250(QStringLiteral("ĄĆĘŁŃÓŚŹŻ")), QStringLiteral("ĄĆĘŁŃÓŚŹŻ")},
        {'D', 8, 0, "20240131", QStringLiteral("20240131")},
        {'L', 1, 0, "T", QStringLiteral("T")},
    };
    // The code page is passed explicitly; the Polish cases round-trip only because cp1250()
    // encodes with the same page.
    const data::CodePage windows1250 = data::CodePage::windows1250();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << c.width << "." << c.decimals << " '" << c.raw.toStdString()
                                        << "'");
        // Guards the table itself: a raw value of the wrong length would make the codec read past
        // or short of its field.
        ASSERT_EQ(c.raw.size(), c.width);
        // The leading space is the deleted flag, matching the offset 1 that field() sets.
        const QByteArray record = ' ' + c.raw;
        const QVariant v = data::DbfCodec::decode(field(c.type, c.width, c.decimals), record.constData(), windows1250);
        // Null-ness and metatype are checked apart from the value, because QVariant equality
        // compares numbers across types, so int 2 would pass for double 2.0.
        EXPECT_EQ(v.isNull(), c.expected.isNull());
        EXPECT_EQ(v.metaType(), c.expected.metaType());
        // For a null expectation the null and metatype checks already say everything.
        if (!c.expected.isNull()) {
            EXPECT_EQ(v, c.expected);
        }
    }
}

// Each case writes a two-record table: the first record is blank and the second holds the value,
// so messages name record 2. The recno passed is 1, counted from zero and shown from one.
TEST(DbfRead, NumberThatCannotBeReadFailsNamingTheTextFieldRecordAndFile)
{
    // Each numeric kind, N and F: what is read, or the failure. A blank
    // field stays blank, and so does one of asterisks alone (shapelib's
    // missing number, dBase's one too wide), as every other reader reads
    // it; asterisks among digits are no number.
    struct Case {
        const char* layout;
        QByteArray raw;
        QVariant value;
        const char* failure;
    };
    // %1 is filled with the raw text trimmed, such as '12a4' or '9e99'.
    const char* const notANumber = "'%1' in field 'V' of record 2 is not a number.\nFile: T.DBF";
    // A SmallInt field (N or F, width 4, no decimals) is checked against the 16-bit range. '9e99',
    // '4e04' (40000) and '-4e4' all parse but fall outside it, while '9999' fits. A Float field is
    // checked against the double range instead, so '1e999' fails there and '9e99' reads.
    const char* const beyondSmall =
        "'%1' in field 'V' of record 2 is outside the range -32768 to 32767 of the field.\nFile: T.DBF";
    const Case cases[] = {
        {"V N 4", "12a4", {}, notANumber},
        {"V F 4", "12a4", {}, notANumber},
        {"V N 4", "****", QVariant(), nullptr},
        {"V F 4", "  **", QVariant(), nullptr},
        {"V N 4", "* * ", QVariant(), nullptr},
        {"V N 4", "  1*", {}, notANumber},
        {"V N 4", "**-1", {}, notANumber},
        {"V N 4", "1 2 ", {}, notANumber},
        {"V N 4", "   -", {}, notANumber},
        {"V N 4", "   .", {}, notANumber},
        {"V N 4", " inf", {}, notANumber},
        {"V N 4", "9e99", {}, beyondSmall},
        {"V F 4", "4e04", {}, beyondSmall},
        {"V N 4", "-4e4", {}, beyondSmall},
        {"V N 4", "    ", QVariant(), nullptr},
        {"V F 4", "9999", 9999, nullptr},
        {"V N 10 1", "   12a4.5 ", {}, notANumber},
        {"V F 10 0", "**********", QVariant(), nullptr},
        {"V N 10 2", "    ***.**", {}, notANumber},
        {"V N 10 2", "      1,25", {}, notANumber},
        {"V N 10 1",
         "     1e999",
         {},
         "'1e999' in field 'V' of record 2 is outside the range -1.7976931348623157e308 to "
         "1.7976931348623157e308 of the field.\nFile: T.DBF"},
        {"V F 10 0", "      9e99", 9e99, nullptr},
        {"V N 10 1", "          ", QVariant(), nullptr},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout << " '" << c.raw.toStdString() << "'");
        // Removing and rewriting makes a new file on disk, which open treats as a new table rather
        // than the previous case's object, as OneObjectPerFileSharedByEveryOpener shows.
        QFile::remove(dir.file("T.DBF"));
        // The blank first record keeps the table well formed around the value under test, and the
        // header count 2 matches the two records written.
        writeFile(dir.file("T.DBF"),
                  rawTable(0x03, 2, fields(QString::fromLatin1(c.layout)),
                           {' ' + QByteArray(c.raw.size(), ' '), ' ' + c.raw}));
        auto file = DbfFile::open(dir.file("T.DBF"), testing_support::platformFiles());
        QByteArray r;
        ASSERT_TRUE(file->readRecord(1, r));
        // typed takes number()'s result. Only number()'s return value is checked, and it is true
        // when a number was present.
        double typed = 0;
        // For a readable or blank value, value(), number() and shownValue() must agree, and
        // number() returns false for a blank.
        if (!c.failure) {
            EXPECT_EQ(file->value(r.constData(), 0, 1), c.value);
            EXPECT_EQ(file->number(r.constData(), 0, typed, 1), !c.value.isNull());
            EXPECT_EQ(file->shownValue(r.constData(), 0), c.value);
            continue;
        }
        // An unreadable value must fail the same way through value(), used by a data set, and
        // number(), used by the SQL module. shownValue() never fails and gives the trimmed raw
        // text for display.
        const QString expected = QString::fromUtf8(c.failure).arg(QString::fromLatin1(c.raw.trimmed()));
        EXPECT_EQ(failureOf([&] { file->value(r.constData(), 0, 1); }), expected) << "a data set's read";
        EXPECT_EQ(failureOf([&] { file->number(r.constData(), 0, typed, 1); }), expected) << "the SQL module's read";
        EXPECT_EQ(file->shownValue(r.constData(), 0), QVariant(QString::fromLatin1(c.raw.trimmed())))
            << "what a control shows";
    }
}

// decodeInto writes into an existing QVariant. The copy 'shared' checks that the new text does not
// land in storage the copy still shares. The second round checks that a formerly null number and a
// text longer than the previous one both take their new values in full.
TEST(DbfRead, ReusedValueStorageGivesTheSameValues)
{
    // A scan decodes into the previous row's values; a text must not keep a
    // longer earlier text's tail, a blank number must not keep the last number.
    const DbfField text = field('C', 6, 0);
    const DbfField number = field('N', 4, 0);
    QVariant t = QStringLiteral("placeholder");
    QVariant n = 5;
    const QVariant shared = t;
    const data::CodePage windows1250 = data::CodePage::windows1250();
    // The raw data starts with the deleted flag: the field's six bytes are 'ab' and four spaces.
    data::DbfCodec::decodeInto(text, " ab    ", t, windows1250);
    // The flag plus four blanks, so the number decodes to null.
    data::DbfCodec::decodeInto(number, "     ", n, windows1250);
    EXPECT_EQ(t, QVariant(QStringLiteral("ab")));
    EXPECT_EQ(shared, QVariant(QStringLiteral("placeholder")));
    EXPECT_TRUE(n.isNull());
    data::DbfCodec::decodeInto(text, " xyzuvw", t, windows1250);
    data::DbfCodec::decodeInto(number, "  12", n, windows1250);
    EXPECT_EQ(t, QVariant(QStringLiteral("xyzuvw")));
    EXPECT_EQ(n, QVariant(12));
}

// Round-trips a table made by makeTable through readRows. It covers Polish text, nulls for blank
// numbers, a deleted row read back with its flag, and zero kept apart from blank.
TEST(DbfRead, TableWithPolishTextBlankNumbersAndDeletedRecords)
{
    testing_support::TempDir dir;
    const std::vector<Row> rows = {
        {false, {QStringLiteral("Zażółć gęślą"), 21, 12.5}},
        {false, {QStringLiteral("ĄĆĘŁŃÓŚŹŻ"), QVariant(), QVariant()}},
        {true, {QStringLiteral("usunięty"), -3, -0.5}},
        {false, {QString(), 0, 0.0}},
    };
    makeTable(dir.file("T.DBF"), "NAZWA C 12; SOT N 2; TYP N 10 1", rows);
    auto file = DbfFile::open(dir.file("T.DBF"), testing_support::platformFiles());
    // The deleted record still counts: recordCount is the number of records stored, not the live
    // ones.
    EXPECT_EQ(file->recordCount(), 4u);
    EXPECT_EQ(readRows(*file), rows);
    QByteArray r;
    ASSERT_TRUE(file->readRecord(2, r));
    EXPECT_TRUE(DbfFile::isDeleted(r.constData()));
    // Records are numbered from zero, so index 4 of four records is past the end; readRecord
    // reports false instead of failing.
    EXPECT_FALSE(file->readRecord(4, r));
    // Field lookup ignores case: 'typ' finds TYP, the third field, and an unknown name gives -1.
    EXPECT_EQ(file->fieldIndex(QStringLiteral("typ")), 2);
    EXPECT_EQ(file->fieldIndex(QStringLiteral("NONE")), -1);
}

TEST(DbfRead, OpensEveryDBase3And4Version)
{
    testing_support::TempDir dir;
    const auto f = fields("NAZWA C 5; NOTA M 10; SOT N 2");
    // All three versions share the dBase III/IV header that rawTable writes.
    for (const quint8 version : {quint8(0x03), quint8(0x83), quint8(0x8B)}) {
        SCOPED_TRACE(int(version));
        const QString path = dir.file(QStringLiteral("V%1.DBF").arg(version));
        // One record: the flag, 'Iz101' for NAZWA, ten bytes for the M field NOTA, and '22' for
        // SOT.
        writeFile(path, rawTable(version, 1, f, {QByteArray(" Iz101") + "         1" + "22"}));
        auto file = DbfFile::open(path, testing_support::platformFiles());
        EXPECT_EQ(file->version(), version);
        // The M field is read as Other, and its ten stored bytes come back unchanged as text.
        EXPECT_EQ(file->fields()[1].kind, FieldKind::Other);
        EXPECT_EQ(readRows(*file),
                  (std::vector<Row>{{false, {QStringLiteral("Iz101"), QStringLiteral("         1"), 22}}}));
    }
}

TEST(DbfRead, ReadsDBase7Layout)
{
    // 68-byte fixed part with the language-driver name, 48-byte descriptors
    // with 32-byte names: read as dBase III it would give garbage fields.
    QByteArray b(68 + 3 * 48 + 1, '\0');
    // Version 0x04 selects this layout. The header and record lengths still sit at bytes 8 and 10,
    // and the record length is 1 flag + 15 + 2 + 8 = 26.
    b[0] = 0x04;
    putLe32(b, 4, 2);
    putLe16(b, 8, int(b.size()));
    putLe16(b, 10, 1 + 15 + 2 + 8);
    // The language-driver name goes at byte 32 of the fixed part.
    b.replace(32, 9, "DB1250CZ0");
    struct F {
        const char* name;
        char type;
        int width;
        int decimals;
    };
    const F defs[] = {{"NAZWA_ODCINKA_DLUGA", 'C', 15, 0}, {"SOT", 'N', 2, 0}, {"CZESTOTL", 'N', 8, 1}};
    for (int i = 0; i < 3; ++i) {
        // A descriptor's name takes bytes 0 to 31, so the 19-character NAZWA_ODCINKA_DLUGA fits.
        // Type, width and decimals follow at 32, 33 and 34.
        const int at = 68 + 48 * i;
        b.replace(at, int(qstrlen(defs[i].name)), defs[i].name);
        b[at + 32] = defs[i].type;
        b[at + 33] = char(defs[i].width);
        b[at + 34] = char(defs[i].decimals);
    }
    // 0x0D ends the descriptors.
    b[b.size() - 1] = 0x0D;
    b += " " + cp1250(QStringLiteral("Łódź Kaliska   ")) + "21" + " 14600.0";
    // The second 26-byte record starts with '*', so it reads back as deleted.
    b += "*" + cp1250(QStringLiteral("ąę             ")) + " 3" + "     0.5";
    // 0x1A is the end mark after the last record.
    b += char(0x1A);
    testing_support::TempDir dir;
    writeFile(dir.file("D7.DBF"), b);
    auto file = DbfFile::open(dir.file("D7.DBF"), testing_support::platformFiles());
    ASSERT_EQ(file->fields().size(), 3u);
    EXPECT_EQ(file->fields()[0].name, QStringLiteral("NAZWA_ODCINKA_DLUGA"));
    // CZESTOTL, N 8 with one decimal, is a Float, so ' 14600.0' reads as 14600.0.
    EXPECT_EQ(file->fields()[2].kind, FieldKind::Float);
    EXPECT_EQ(readRows(*file),
              (std::vector<Row>{{false, {QStringLiteral("Łódź Kaliska"), 21, 14600.0}},
                                {true, {QStringLiteral("ąę"), 3, 0.5}}}));
}

TEST(DbfRead, CountIsTheHeaderCountAndAFileThatLostRecordsIsRefused)
{
    // stored: the header's count; held: records in the file; partial: bytes
    // of a record cut short after them; expected: the records read, or -1
    // for a file refused as cut short.
    struct Case {
        quint32 stored;
        int held;
        int partial;
        bool endMark;
        int expected;
    };
    // Traced through the cases: a stored count no larger than the records held is trusted. A
    // larger one is accepted only when every held record and the end mark are present, and the
    // count differs from the records held in its lowest byte alone. For {5, 3}, 5 and 3 differ
    // only in the low byte and the end mark is there, so 3 records are read. {0x103, 3} differs in
    // the second byte and is refused, as is {5, 3} without the end mark.
    const Case cases[] = {
        {3, 3, 0, true, 3},
        {3, 3, 0, false, 3},
        // an append that wrote its record but not its count
        {2, 3, 0, true, 2},
        {2, 3, 2, false, 2},
        // an append stopped inside its count, written from the high byte:
        // every record and the end mark there, the count above them in its
        // lowest byte alone
        {5, 3, 0, true, 3},
        {0x1FF, 0x100, 0, true, 0x100},
        // a file that lost its tail
        {5, 3, 0, false, -1},
        {0x103, 3, 0, true, -1},
        {1000000000, 3, 0, true, -1},
        {3, 2, 4, false, -1},
        {0, 0, 0, true, 0},
        {0, 2, 0, true, 0},
    };
    testing_support::TempDir dir;
    const auto f = fields("A C 5");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << " held " << c.held << " partial " << c.partial);
        std::vector<QByteArray> records;
        for (int i = 0; i < c.held; ++i)
            records.push_back(QByteArray(" R") + QByteArray::number(i).left(3).leftJustified(4, ' '));
        QByteArray bytes = rawTable(0x03, c.stored, f, records, c.endMark);
        // Any partial record comes after the whole ones, cut from a record of six bytes.
        bytes += QByteArray(c.partial, 'x');
        // A new name per case, so no case opens a path an earlier case already opened.
        const QString path = dir.file(QStringLiteral("C%1.DBF").arg(n++));
        writeFile(path, bytes);
        if (c.expected < 0) {
            EXPECT_TRUE(
                failureOf([&] { DbfFile::open(path, testing_support::platformFiles()); })
                    .startsWith(
                        QStringLiteral("The table file is cut short: the header gives %1 records").arg(c.stored)));
            continue;
        }
        auto file = DbfFile::open(path, testing_support::platformFiles());
        EXPECT_EQ(file->recordCount(), quint32(c.expected));
        const auto rows = readRows(*file);
        ASSERT_EQ(rows.size(), size_t(c.expected));
        if (c.expected > 0) {
            // The last row is R<expected-1>, showing the reader stopped at the accepted count and
            // not at the records present.
            EXPECT_EQ(rows.back().values[0], QVariant(QStringLiteral("R%1").arg(c.expected - 1)));
        }
        QByteArray r;
        // Index expected is one past the last record, so it reads as absent.
        EXPECT_FALSE(file->readRecord(quint32(c.expected), r));
    }
}

TEST(DbfRead, OneObjectPerFileSharedByEveryOpener)
{
    testing_support::TempDir dir;
    makeTable(dir.file("ODCINKI.DBF"), "ODCINEK C 10", {{false, {QStringLiteral("Iz101")}}});
    auto a = DbfFile::open(dir.file("ODCINKI.DBF"), testing_support::platformFiles());
    // The './' form and the link both name the same file, and open gives them the same object.
    auto b = DbfFile::open(dir.path() + QStringLiteral("/./ODCINKI.DBF"), testing_support::platformFiles());
    ASSERT_TRUE(QFile::link(dir.file("ODCINKI.DBF"), dir.file("link.dbf")));
    auto c = DbfFile::open(dir.file("link.dbf"), testing_support::platformFiles());
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a.get(), c.get());
    a->appendRecord(record(*a, {false, {QStringLiteral("Iz102")}}));
    // The append through a shows in b's count because they are one object.
    EXPECT_EQ(b->recordCount(), 2u);
    // A file replaced on disk is a new table, not the object of the old one.
    QFile::remove(dir.file("ODCINKI.DBF"));
    makeTable(dir.file("ODCINKI.DBF"), "NAZWA C 3", {});
    auto replaced = DbfFile::open(dir.file("ODCINKI.DBF"), testing_support::platformFiles());
    EXPECT_NE(replaced.get(), a.get());
    EXPECT_EQ(replaced->fields()[0].name, QStringLiteral("NAZWA"));
    // The old object keeps the layout it read when it was opened.
    EXPECT_EQ(a->fields()[0].name, QStringLiteral("ODCINEK"));
}

TEST(DbfRead, CountFollowsAppendsMadeBehindItsBack)
{
    testing_support::TempDir dir;
    makeTable(dir.file("T.DBF"), "A C 3", {{false, {QStringLiteral("one")}}});
    auto file = DbfFile::open(dir.file("T.DBF"), testing_support::platformFiles());
    EXPECT_EQ(file->recordCount(), 1u);
    // Another program appends: record, end mark, then the count.
    QByteArray bytes = readFile(dir.file("T.DBF"));
    // Drops the old end mark, so the new record goes where it stood.
    bytes.chop(1);
    bytes += " two";
    bytes += char(0x1A);
    // The count at byte 4 is written last, after the record and end mark.
    putLe32(bytes, 4, 2);
    writeFile(dir.file("T.DBF"), bytes);
    QByteArray r;
    // The already-open object reaches record 1 without reopening; the read picks up the new count.
    ASSERT_TRUE(file->readRecord(1, r));
    EXPECT_EQ(file->value(r.constData(), 0, 1), QVariant(QStringLiteral("two")));
    EXPECT_EQ(file->recordCount(), 2u);
}

TEST(DbfRead, RestructuredTableIsRefused)
{
    testing_support::TempDir dir;
    makeTable(dir.file("T.DBF"), "A C 3", {{false, {QStringLiteral("one")}}});
    auto file = DbfFile::open(dir.file("T.DBF"), testing_support::platformFiles());
    QByteArray bytes = readFile(dir.file("T.DBF"));
    // The record length at byte 10 goes from 4 (flag plus 3) to 9. The open object finds its
    // layout no longer matches and fails on its next call, instead of reading with the wrong
    // record size.
    putLe16(bytes, 10, 9);
    writeFile(dir.file("T.DBF"), bytes);
    try {
        file->recordCount();
        FAIL() << "no failure";
    } catch (const data::Failure& f) {
        EXPECT_EQ(f.message(), QStringLiteral("The table was restructured by another program.\nFile: T.DBF"));
    }
}

TEST(DbfRead, ScannerReadsBlocksInOrderAndStopsAtATruncatedEnd)
{
    testing_support::TempDir dir;
    std::vector<Row> rows;
    // 3000 rows of 103 bytes (1 + 100 + 2); every seventh row is deleted.
    for (int i = 0; i < 3000; ++i)
        rows.push_back({i % 7 == 0, {QStringLiteral("r%1").arg(i), i % 100}});
    auto file = makeTable(dir.file("T.DBF"), "A C 100; N N 2", rows);
    EXPECT_EQ(readRows(*file), rows);

    // A scanner can start inside the file: from index 2998 it yields 2998 and 2999, then null.
    DbfFile::Scanner from(*file, 2998);
    ASSERT_NE(from.next(), nullptr);
    EXPECT_EQ(from.recno(), 2998u);
    ASSERT_NE(from.next(), nullptr);
    EXPECT_EQ(from.next(), nullptr);

    // Another program cuts the file while a scan runs: the scan ends at the
    // last whole record, it does not fail or read past the end.
    DbfFile::Scanner scan(*file);
    ASSERT_NE(scan.next(), nullptr);
    // Keeps the header, 2800 whole records and 40 bytes of the next, so record 2800 is cut short.
    const qint64 keep = file->headerLength() + qint64(file->recordLength()) * 2800 + 40;
    ASSERT_TRUE(QFile::resize(dir.file("T.DBF"), keep));
    // One record was read before the cut.
    quint32 seen = 1;
    while (const char* r = scan.next()) {
        EXPECT_EQ(file->value(r, 0, scan.recno()), QVariant(QStringLiteral("r%1").arg(scan.recno())));
        ++seen;
    }
    EXPECT_EQ(seen, 2800u);
    // The count also follows the cut, to the 2800 whole records left, although the header still
    // says 3000.
    EXPECT_EQ(file->recordCount(), 2800u);
}
