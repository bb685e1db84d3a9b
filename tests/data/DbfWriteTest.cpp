/*
 * Tests the writing side of the dBase table code. DbfFile::create must write the exact header
 * dBase writes, and refuse layouts dBase cannot hold without leaving a file behind. setValue must
 * format values as dBase stores them, and refuse those that do not fit without touching the
 * record. Appends, edits and deletes must update the header's count and date and keep the end
 * mark, and a dBase 7 header must survive writes. Writes that are out of range or aimed at a
 * read-only file must leave the bytes as they were.
 */
#include "data/DbfFile.h"
#include "data/Failure.h"
#include "data/Win1250.h"
#include "tests/data/DbfTestSupport.h"
#include "tests/data/DiskFaultChild.h"
#include "tests/support/TempDir.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>

using data::DbfFile;
using namespace dbf_test;

namespace {

// The three update-date bytes as the header stores them: years since 1900, month, day.
QByteArray today()
{
    const QDate d = QDate::currentDate();
    const char bytes[] = {char(d.year() - 1900), char(d.month()), char(d.day())};
    return QByteArray(bytes, 3);
}

// A 32-byte dBase III field descriptor: the name from byte 0, type at 11, width at 16, decimals at
// 17, and 1 at 31 for a field named in indexedFields.
QByteArray descriptor(const char* name, char type, int width, int decimals, bool indexed)
{
    QByteArray d(32, '\0');
    d.replace(0, int(qstrlen(name)), name);
    d[11] = type;
    d[16] = char(width);
    d[17] = char(decimals);
    d[31] = indexed ? 1 : 0;
    return d;
}

} // namespace

TEST(DbfWrite, CreateWritesTheHeaderDBaseWrites)
{
    testing_support::TempDir dir;
    data::DbfCreateOptions options;
    options.indexedFields = {QStringLiteral("CZEST")};
    DbfFile::create(dir.file("ODCINKI.DBF"), fields("ODCINEK C 10; CZEST N 2; E1 N 8 1"),
                    *testing_support::platformFiles(), options);

    // Version, today's date and a zero record count.
    QByteArray expected = QByteArray(1, 0x03) + today() + QByteArray(4, '\0');
    expected += QByteArray("\x81\x00\x15\x00", 4); // header 129, record 21 bytes
    // Bytes 12 to 27 are zero. Byte 28 is 1 here, where a field is indexed, and hasProductionIndex
    // below reads true. Byte 29 holds the default language-driver byte, the same one rawTable
    // writes, and two zeros follow.
    expected += QByteArray(16, '\0') + QByteArray("\x01\xC8\x00\x00", 4);
    expected += descriptor("ODCINEK", 'C', 10, 0, false);
    expected += descriptor("CZEST", 'N', 2, 0, true);
    expected += descriptor("E1", 'N', 8, 1, false);
    // The header terminator, then the end mark of a table with no records.
    expected += QByteArray("\x0D\x1A", 2);
    // Hex dumps, so a mismatch shows which byte differs.
    EXPECT_EQ(readFile(dir.file("ODCINKI.DBF")).toHex(' '), expected.toHex(' '));

    auto file = DbfFile::open(dir.file("ODCINKI.DBF"), testing_support::platformFiles());
    EXPECT_EQ(file->recordCount(), 0u);
    EXPECT_TRUE(file->hasProductionIndex());
    // Offsets count the flag: 1 + 10 + 2 = 13 for E1.
    EXPECT_EQ(file->fields()[2].offset, 13);
}

TEST(DbfWrite, CreateRefusesWhatDBaseCannotHold)
{
    struct Case {
        const char* layout;
        quint8 version;
        const char* indexed;
        const char* message;
    };
    // 4065 is 1 flag + 16 × 254. 'A N 5 4' fails because four decimals, the point and one digit
    // need 6 characters.
    const Case cases[] = {
        {"", 0x03, "", "a table needs at least one field"},
        {"ODCINEK_DLUGI C 10", 0x03, "", "field 1 (ODCINEK_DLUGI): the name must have 1 to 10 characters"},
        {"A C 1; DŁUGOŚĆ C 10", 0x03, "", "field 2 (DŁUGOŚĆ): the name may hold only letters, digits and '_'"},
        {"1A C 1", 0x03, "", "field 1 (1A): the name must start with a letter"},
        {"A C 0", 0x03, "", "field 1 (A): type C takes a width of 1 to 254 and no decimals"},
        {"A C 255", 0x03, "", "field 1 (A): type C takes a width of 1 to 254 and no decimals"},
        {"A N 21", 0x03, "", "field 1 (A): type N takes a width of 1 to 20"},
        {"A N 5 4", 0x03, "", "field 1 (A): the decimals must leave room for a digit and the point"},
        {"A D 10", 0x03, "", "field 1 (A): type D has a width of 8"},
        {"A M 10", 0x03, "", "field 1 (A): type 'M' is not one of C, N, F, D, L"},
        {"SOT N 2; sot C 1", 0x03, "", "the name sot is used twice"},
        {"A C 254; B C 254; C C 254; D C 254; E C 254; F C 254; G C 254; H C 254; I C 254; J C 254; "
         "K C 254; L C 254; M C 254; N C 254; O C 254; P C 254",
         0x03, "", "a record of 4065 bytes is longer than 4000"},
        {"A C 1", 0x04, "", "only version 0x03 (dBase III/IV) tables can be created"},
        {"A C 1", 0x03, "C_OZN", "the indexed field C_OZN is not among the fields"},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        data::DbfCreateOptions options;
        options.version = c.version;
        // An empty string means no indexed field.
        if (*c.indexed)
            options.indexedFields = {QString::fromLatin1(c.indexed)};
        EXPECT_EQ(failureOf([&] {
                      DbfFile::create(dir.file("T.DBF"), fields(QString::fromUtf8(c.layout)),
                                      *testing_support::platformFiles(), options);
                  }),
                  QStringLiteral("Cannot create the table: %1.\nFile: T.DBF").arg(QString::fromUtf8(c.message)));
        // A refused create leaves no file behind.
        EXPECT_FALSE(QFile::exists(dir.file("T.DBF")));
    }
    makeTable(dir.file("T.DBF"), "A C 1", {{false, {QStringLiteral("x")}}});
    EXPECT_EQ(
        failureOf([&] { DbfFile::create(dir.file("T.DBF"), fields("B C 2"), *testing_support::platformFiles()); }),
        QStringLiteral("Cannot create the table: the file already exists.\nFile: T.DBF"));
    // The existing table is neither replaced nor emptied by the refused create.
    EXPECT_EQ(DbfFile::open(dir.file("T.DBF"), testing_support::platformFiles())->recordCount(), 1u);
}

// Numbers are right-aligned and rounded to the field's decimals: 2.7 in N 4 gives '   3', and
// -0.04 in N 10 1 gives '       0.0' with no sign. A string holding a number is accepted. Texts
// are left-aligned, padded with spaces and cut to the width, so 'Zażółć gęślą' keeps its first six
// characters.
TEST(DbfWrite, ValuesAreStoredAsDBaseWritesThem)
{
    struct Case {
        const char* field;
        QVariant value;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"SOT", 21, "21"},
        {"SOT", -3, "-3"},
        {"NR", 5, "   5"},
        {"NR", QVariant(), "    "},
        {"NR", QStringLiteral(" 12"), "  12"},
        {"NR", QString(), "    "},
        {"NR", 2.7, "   3"},
        {"TYP", 12.5, "      12.5"},
        {"TYP", 3, "       3.0"},
        {"TYP", -0.04, "       0.0"},
        {"TYP", -1234567.8, "-1234567.8"},
        {"CZ", 8000.0, "    8000"},
        {"CZ", 14600.4, "   14600"},
        {"NAZWA", QStringLiteral("Łódź"), data::Win1250::encode(QStringLiteral("Łódź  "))},
        {"NAZWA", QStringLiteral("Zażółć gęślą"), data::Win1250::encode(QStringLiteral("Zażółć"))},
        {"NAZWA", QVariant(), "      "},
        {"NAZWA", QString(), "      "},
    };
    testing_support::TempDir dir;
    // Widths 2, 4, 10, 8 and 6, with TYP the only field with decimals.
    auto file = makeTable(dir.file("T.DBF"), "SOT N 2; NR N 4; TYP N 10 1; CZ N 8; NAZWA C 6", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.value.toString().toStdString());
        const int index = file->fieldIndex(QString::fromLatin1(c.field));
        const data::DbfField& f = file->fields()[size_t(index)];
        QByteArray r = file->blankRecord();
        // Every byte is '#' first, so the check below proves setValue changed the field's bytes
        // and no others.
        r.fill('#');
        file->setValue(r, index, c.value);
        EXPECT_EQ(r.mid(f.offset, f.width), c.bytes);
        EXPECT_EQ(r.count('#'), r.size() - f.width);
    }
}

TEST(DbfWrite, ValuesThatCannotBeStoredAreRefused)
{
    struct Case {
        const char* field;
        QVariant value;
        const char* message;
    };
    const Case cases[] = {
        {"SOT", 123, "Value 123 does not fit field 'SOT' of width 2."},
        {"SOT", -10, "Value -10 does not fit field 'SOT' of width 2."},
        {"TYP", 123456789.0, "Value 123456789 does not fit field 'TYP' of width 10."},
        {"TYP", 1e300, "Value 1e+300 does not fit field 'TYP' of width 10."},
        {"NR", QStringLiteral("x1"), "'x1' is not a number for field 'NR'."},
        {"NR", QStringLiteral("1,5"), "'1,5' is not a number for field 'NR'."},
        {"TYP", QDate(2024, 1, 31), "A value of type QDate cannot be stored in field 'TYP'."},
    };
    testing_support::TempDir dir;
    auto file = makeTable(dir.file("T.DBF"), "SOT N 2; NR N 4; TYP N 10 1", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        QByteArray r = file->blankRecord();
        const int index = file->fieldIndex(QString::fromLatin1(c.field));
        EXPECT_EQ(failureOf([&] { file->setValue(r, index, c.value); }),
                  QString::fromUtf8(c.message) + QStringLiteral("\nFile: T.DBF"));
        // A refused value leaves the record as blankRecord made it.
        EXPECT_EQ(r, file->blankRecord());
    }
    QByteArray r = file->blankRecord();
    // Index 3 is past the three fields, which run from 0 to 2.
    EXPECT_EQ(failureOf([&] { file->setValue(r, 3, 1); }),
              QStringLiteral("Field number 3 does not exist.\nFile: T.DBF"));
}

TEST(DbfWrite, AppendEditDeleteKeepTheHeaderAndEndMark)
{
    testing_support::TempDir dir;
    data::DbfCreateOptions options;
    options.languageDriver = 0x64; // DOS 852
    auto file =
        makeTable(dir.file("T.DBF"), "ODCINEK C 10; CZEST N 2", {{false, {QStringLiteral("Iz101"), 15}}}, options);
    // An old date, so the update shows.
    QByteArray bytes = readFile(dir.file("T.DBF"));
    // An older date overwrites today's, so the check that writes set today's date means something.
    bytes.replace(1, 3, QByteArray("\x5F\x01\x01", 3));
    writeFile(dir.file("T.DBF"), bytes);

    EXPECT_EQ(file->appendRecord(record(*file, {false, {QStringLiteral("Iz102"), 18}})), 1u);
    file->writeRecord(0, record(*file, {false, {QStringLiteral("ITA"), 80}}));
    // Deleting record 1 only sets its flag to '*'; the record stays and still counts.
    file->deleteRecord(1);
    // appendRecords returns the index of the first record it adds: 2, after records 0 and 1.
    EXPECT_EQ(file->appendRecords({record(*file, {false, {QStringLiteral("Łąka"), 10}}),
                                   record(*file, {false, {QString(), QVariant()}})}),
              2u);

    bytes = readFile(dir.file("T.DBF"));
    const int header = file->headerLength();
    // Four records of 13 bytes (1 + 10 + 2) plus the end mark.
    EXPECT_EQ(bytes.size(), header + 4 * 13 + 1);
    EXPECT_EQ(bytes.back(), char(0x1A));
    EXPECT_EQ(bytes.mid(1, 3), today());
    EXPECT_EQ(bytes.mid(4, 4), QByteArray("\x04\x00\x00\x00", 4));
    // The language-driver byte set at create survives every write.
    EXPECT_EQ(quint8(bytes[29]), 0x64);
    // The text bytes follow the code page of the language driver chosen above.
    EXPECT_EQ(bytes.mid(header, 13 * 4), QByteArray(" ITA       80*Iz102     18 \x9D\xA5ka      10             "));
    EXPECT_EQ(readRows(*file),
              (std::vector<Row>{{false, {QStringLiteral("ITA"), 80}},
                                {true, {QStringLiteral("Iz102"), 18}},
                                {false, {QStringLiteral("Łąka"), 10}},
                                {false, {QString(), QVariant()}}}));
}

TEST(DbfWrite, AppendOverwritesAnUnfinishedAppend)
{
    // The record of an append whose count never reached the header is not a
    // record: the next append takes its place.
    testing_support::TempDir dir;
    // The header count is 1, two records are held and there is no end mark, so ' BAD' is the
    // unfinished append.
    writeFile(dir.file("T.DBF"), rawTable(0x03, 1, fields("A C 3"), {" one", " BAD"}, false));
    auto file = DbfFile::open(dir.file("T.DBF"), testing_support::platformFiles());
    EXPECT_EQ(file->appendRecord(record(*file, {false, {QStringLiteral("two")}})), 1u);
    EXPECT_EQ(readRows(*file), (std::vector<Row>{{false, {QStringLiteral("one")}}, {false, {QStringLiteral("two")}}}));
    // ' two' took the place of ' BAD', and the end mark follows it.
    EXPECT_EQ(readFile(dir.file("T.DBF")).right(9), QByteArray(" one two\x1A"));
}

TEST(DbfWrite, WritesPreserveADBase7Header)
{
    testing_support::TempDir dir;
    // A dBase 7 file with one field, EOT C 3, giving 4-byte records, and no records yet.
    QByteArray b(68 + 48 + 1, '\0');
    b[0] = 0x04;
    putLe16(b, 8, int(b.size()));
    putLe16(b, 10, 4);
    b.replace(32, 9, "DB1250CZ0");
    b.replace(68, 3, "EOT");
    b[68 + 32] = 'C';
    b[68 + 33] = 3;
    b[b.size() - 1] = 0x0D;
    b += char(0x1A);
    writeFile(dir.file("D7.DBF"), b);
    auto file = DbfFile::open(dir.file("D7.DBF"), testing_support::platformFiles());
    file->appendRecord(record(*file, {false, {QStringLiteral("3-7")}}));
    file->writeRecord(0, record(*file, {false, {QStringLiteral("9")}}));
    const QByteArray after = readFile(dir.file("D7.DBF"));
    // From byte 8 on only the records changed. The header is kept byte for byte, and the end mark
    // moved after the one record, which the edit made ' 9  '.
    EXPECT_EQ(after.mid(8), b.mid(8, b.size() - 9) + " 9  \x1A");
    // The append raised the count at byte 4 to 1.
    EXPECT_EQ(after.mid(4, 4), QByteArray("\x01\x00\x00\x00", 4));
}

TEST(DbfWrite, BadWritesAreRefusedBeforeTheyTouchTheFile)
{
    testing_support::TempDir dir;
    auto file = makeTable(dir.file("T.DBF"), "A C 3", {{false, {QStringLiteral("one")}}});
    const QByteArray before = readFile(dir.file("T.DBF"));
    // Messages count records from one, so index 1 is 'Record 2' and index 5 is 'Record 6'.
    EXPECT_EQ(failureOf([&] { file->writeRecord(1, file->blankRecord()); }),
              QStringLiteral("Record 2 does not exist; the table has 1 records.\nFile: T.DBF"));
    EXPECT_EQ(failureOf([&] { file->deleteRecord(5); }),
              QStringLiteral("Record 6 does not exist; the table has 1 records.\nFile: T.DBF"));
    // Records of this table are 4 bytes: the flag plus A's 3.
    EXPECT_EQ(failureOf([&] { file->appendRecord(QByteArray(" ab")); }),
              QStringLiteral("A record of 3 bytes does not fit records of 4 bytes.\nFile: T.DBF"));
    EXPECT_EQ(readFile(dir.file("T.DBF")), before);
}

TEST(DbfWrite, ReadOnlyFileOpensForReadingAndRefusesWrites)
{
    testing_support::TempDir dir;
    makeTable(dir.file("T.DBF"), "A C 3", {{false, {QStringLiteral("one")}}});
    // Only the owner may read; no one may write.
    ASSERT_TRUE(QFile::setPermissions(dir.file("T.DBF"), QFile::ReadOwner));
    const QByteArray before = readFile(dir.file("T.DBF"));
    // Root ignores file permissions: the child gives that power up first.
    const QString seen = DiskFaultChild::run([&] {
        DiskFaultChild::dropFileOverride();
        auto file = DbfFile::open(dir.file("T.DBF"), testing_support::platformFiles());
        // arg(bool) prints 0 for false, so 'writable 0' means canWrite() was false.
        return QStringLiteral("writable %1, %2 rows\n").arg(file->canWrite()).arg(readRows(*file).size())
            + failureOf([&] { file->appendRecord(file->blankRecord()); }) + QLatin1Char('\n')
            + failureOf([&] { file->writeRecord(0, file->blankRecord()); });
    });
    EXPECT_EQ(seen,
              QStringLiteral("writable 0, 1 rows\nTable is read only.\nFile: T.DBF\nTable is read only.\nFile: T.DBF"));
    // Both refused writes left the file exactly as it was.
    EXPECT_EQ(readFile(dir.file("T.DBF")), before);
}
