/*
 * Feeds DbfFile::open damaged, truncated and non-file paths, and checks that each is refused with
 * its exact engine message followed by the file's name, or opens with the records it really holds.
 * Damaged tables start from goodTable and are patched through with, which writes header bytes at
 * their dBase offsets; messageOf turns an open into its failure text. A last test damages the
 * dBase and dBase 7 layouts at random over 3000 rounds and accepts only a refusal that names the
 * file or a read that stays within the file's bytes.
 */
#include "data/DbfFile.h"
#include "data/Failure.h"
#include "tests/data/DbfTestSupport.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include <sys/stat.h>

using data::DbfFile;
using namespace dbf_test;

namespace {

// A sound two-field table (A C 5, SOT N 2) to damage: header 97 bytes,
// records of 8 bytes.
QByteArray goodTable()
{
    // A 32-byte header, two 32-byte field descriptors and the 0x0D end mark give 97 bytes; a
    // record is the one-byte deletion flag plus 5 + 2, hence 8. The last byte is the 0x1A end
    // mark, which the cases below chop.
    return rawTable(0x03, 2, fields("A C 5; SOT N 2"), {" Iz101 1", " Iz102 2"});
}

QByteArray with(const std::function<void(QByteArray&)>& damage)
{
    // Each call starts from a fresh copy, so damages from different cases never add up.
    QByteArray b = goodTable();
    damage(b);
    return b;
}

// Each failure must be of the Engine kind; "(opened)" stands for a file that opened, so it never
// matches an expected message.
QString messageOf(const QString& path)
{
    try {
        DbfFile::open(path, testing_support::platformFiles());
    } catch (const data::Failure& f) {
        EXPECT_EQ(f.kind(), QString::fromLatin1(data::Failure::Engine));
        return f.message();
    }
    return QStringLiteral("(opened)");
}

} // namespace

TEST(DbfBadFile, EachDamageGivesItsMessageNamingTheFile)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    // Offsets follow the dBase header: 4 holds the 32-bit record count, 8 the header length, 10
    // the record length, 32 the first field's name, 64 + 16 the second field's width and 96 the
    // field list's end mark. Header length 33 is the 32-byte header plus an end mark alone; 80
    // cuts off the field list, which reaches byte 97.
    const Case cases[] = {
        {"empty", QByteArray(), "Not a dBase table: the file is empty."},
        {"text", "Spis treści\r\n1. Opis\r\n", "Not a dBase table (first byte 0x53)."},
        {"one byte", QByteArray(1, '\x03'), "Corrupt table header: the file ends inside the header."},
        {"cut header", goodTable().left(20), "Corrupt table header: the file ends inside the header."},
        {"cut fields", goodTable().left(70), "Corrupt table header: the file ends inside the header."},
        {"visual foxpro", with([](QByteArray& b) { b[0] = 0x30; }),
         "Visual FoxPro tables are not supported (version byte 0x30)."},
        {"foxpro", with([](QByteArray& b) { b[0] = char(0xF5); }),
         "FoxPro tables are not supported (version byte 0xF5)."},
        {"foxbase", with([](QByteArray& b) { b[0] = 0x02; }),
         "FoxBASE and dBase II tables are not supported (version byte 0x02)."},
        {"unknown version", with([](QByteArray& b) { b[0] = 0x05; }), "Not a dBase table (first byte 0x05)."},
        {"dbase 7 cut", with([](QByteArray& b) {
             // Version 0x04 selects the dBase 7 layout, whose header alone is 68 bytes, so 60
             // bytes end inside it; in "read as its layout" the header length of 97 is too short
             // for 68 bytes plus one 48-byte descriptor.
             b[0] = 0x04;
             b.truncate(60);
         }),
         "Corrupt table header: the file ends inside the header."},
        {"header length too small", with([](QByteArray& b) { putLe16(b, 8, 33); }),
         "Corrupt table header: the header length 33 leaves no room for a field."},
        {"header past the file", with([](QByteArray& b) { putLe16(b, 8, 5000); }),
         "Corrupt table header: the file ends inside the header."},
        {"header shorter than its fields", with([](QByteArray& b) { putLe16(b, 8, 80); }),
         "Corrupt table header: the field list runs past the header length 80."},
        {"field list without end mark", with([](QByteArray& b) { b[96] = 'X'; }),
         "Corrupt table header: the field list runs past the header length 97."},
        {"dbase 7 read as its layout", with([](QByteArray& b) { b[0] = 0x04; }),
         "Corrupt table header: the header length 97 leaves no room for a field."},
        {"record length too long", with([](QByteArray& b) { putLe16(b, 10, 20); }),
         "Corrupt table header: the record length 20 does not match the fields (8)."},
        {"record length too short", with([](QByteArray& b) { putLe16(b, 10, 7); }),
         "Corrupt table header: the record length 7 does not match the fields (8)."},
        {"record length zero", with([](QByteArray& b) { putLe16(b, 10, 0); }),
         "Corrupt table header: the record length 0 leaves no room for a field."},
        {"field of width zero", with([](QByteArray& b) { b[64 + 16] = 0; }),
         "Corrupt table header: field 2 (SOT) has width 0."},
        {"field without a name", with([](QByteArray& b) { b[32] = 0; }), "Corrupt table header: field 1 has no name."},
        {"no fields", with([](QByteArray& b) { b[32] = 0x0D; }), "Corrupt table header: the table has no fields."},
        // Shorter than the header's count of records says: never read as
        // fewer records, whatever the cut.
        {"cut inside the last record", goodTable().left(97 + 8 + 3),
         "The table file is cut short: the header gives 2 records, the file holds 1 and part of one."},
        {"cut after a record", goodTable().left(97 + 8),
         "The table file is cut short: the header gives 2 records, the file holds 1."},
        {"cut inside the first record", goodTable().left(97 + 5),
         "The table file is cut short: the header gives 2 records, the file holds part of one."},
        {"records cut off", goodTable().left(97),
         "The table file is cut short: the header gives 2 records, the file holds none."},
        {"a count of a billion", with([](QByteArray& b) { putLe32(b, 4, 1000000000); }),
         "The table file is cut short: the header gives 1000000000 records, the file holds 2."},
        {"one record counted", with([](QByteArray& b) {
             // Count 1 with 97 + 2 bytes: the header is whole, but only 2 of the record's 8 bytes
             // remain, hence "part of one".
             putLe32(b, 4, 1);
             b.truncate(97 + 2);
         }),
         "The table file is cut short: the header gives 1 record, the file holds part of one."},
    };
    // Every expected message ends with the bare file name, not the folder path.
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.file("ODCINKI.DBF"), c.bytes);
        EXPECT_EQ(messageOf(dir.file("ODCINKI.DBF")),
                  QString::fromUtf8(c.message) + QStringLiteral("\nFile: ODCINKI.DBF"));
    }
}

// A file longer than its header says holds what an append left before it
// counted its records (or an end mark of its own); one whose count exceeds
// its records in the lowest byte alone, ending in the end mark, what an
// append stopped inside its count left (DbfFile::appendRecords): both open
// with the records their header counts and the file holds.
TEST(DbfBadFile, LongerFileAndAnAppendStoppedInsideItsCountOpen)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        quint32 records;
    };
    // The count of 3 against 2 records in "a count one above its records" also differs from the
    // records only in the lowest byte.
    const Case cases[] = {
        {"a record past the count", goodTable().chopped(1) + " Iz103 3\x1A", 2},
        {"a second end mark", goodTable() + "\x1A", 2},
        {"part of a record past the count", goodTable() + " Iz1", 2},
        {"no end mark", goodTable().chopped(1), 2},
        {"a count one above its records", with([](QByteArray& b) { putLe32(b, 4, 3); }), 2},
        {"a count 0x1FF over 0x100 records",
         [] {
             // 0x100 records counted as 0x1FF: the two share the high byte 0x01 and differ only in
             // the lowest byte, 0xFF against 0x00.
             QByteArray b = rawTable(0x03, 0x100, fields("A C 5; SOT N 2"), std::vector<QByteArray>(0x100, " Iz101 1"));
             putLe32(b, 4, 0x1FF);
             return b;
         }(),
         0x100},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.file("ODCINKI.DBF"), c.bytes);
        // Opening must succeed here; a failure thrown escapes and fails the test.
        auto file = DbfFile::open(dir.file("ODCINKI.DBF"), testing_support::platformFiles());
        EXPECT_EQ(file->recordCount(), c.records);
        EXPECT_EQ(readRows(*file).size(), c.records);
    }
}

TEST(DbfBadFile, MissingFileAndWhatIsNoFile)
{
    testing_support::TempDir dir;
    EXPECT_EQ(messageOf(dir.file("ODCINKI.DBF")), QStringLiteral("Table does not exist.\nFile: ODCINKI.DBF"));
    // A missing folder on the way gives the same message as a missing file.
    EXPECT_EQ(messageOf(dir.file("NIE/ODCINKI.DBF")), QStringLiteral("Table does not exist.\nFile: ODCINKI.DBF"));
    // A folder carrying a table's name.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("MER.DBF")));
    EXPECT_EQ(messageOf(dir.file("MER.DBF")),
              QStringLiteral("Cannot open the table: it is a folder, not a file.\nFile: MER.DBF"));
    // A named pipe without a writer would hold the open for ever.
    ASSERT_TRUE(testing_support::makeNamedPipe(dir.file("CZESTOTL.DBF")));
    EXPECT_EQ(messageOf(dir.file("CZESTOTL.DBF")),
              QStringLiteral("Cannot open the table: it is a named pipe, not a file.\nFile: CZESTOTL.DBF"));
    // A symbolic link to /dev/zero; the expected "device" message shows the link is followed to
    // the character device.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.file("HISTORIA.DBF")));
    EXPECT_EQ(messageOf(dir.file("HISTORIA.DBF")),
              QStringLiteral("Cannot open the table: it is a device, not a file.\nFile: HISTORIA.DBF"));
}

TEST(DbfBadFile, RandomDamageIsRefusedOrReadWithinTheFile)
{
    // Bytes of the header overwritten at random, in both layouts, and files
    // cut anywhere: each opens and reads, or fails with a message; under the
    // sanitizers a read outside the file would stop the test.
    QByteArray dbase7(68 + 2 * 48 + 1, '\0');
    // Hand-built dBase 7 table with the same two fields: 68-byte header, 48-byte descriptors with
    // the name at 0, the type at +32 and the width at +33, and the end mark at 164. Header length
    // 165 and record length 8 are written; the record count at byte 4 stays zero.
    dbase7[0] = 0x04;
    putLe16(dbase7, 8, int(dbase7.size()));
    putLe16(dbase7, 10, 8);
    dbase7.replace(68, 1, "A");
    dbase7[68 + 32] = 'C';
    dbase7[68 + 33] = 5;
    // The second descriptor starts at 68 + 48 = 116.
    dbase7.replace(116, 3, "SOT");
    dbase7[116 + 32] = 'N';
    dbase7[116 + 33] = 2;
    dbase7[dbase7.size() - 1] = 0x0D;
    // Two 8-byte records and the 0x1A end mark follow the header.
    dbase7 += " Iz101 1 Iz102 2\x1A";
    const QByteArray originals[] = {goodTable(), dbase7};

    testing_support::TempDir dir;
    // A fixed seed makes every run produce the same 3000 files, so a failure can be repeated.
    std::mt19937 random(20240131);
    int opened = 0;
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = originals[round % 2];
        // Overwrites land only in header bytes: 97 in even rounds (dBase) and 165 in odd rounds
        // (dBase 7).
        const int header = round % 2 ? 165 : 97;
        // Rounds 4, 9, 14 and so on cut the file instead, at a random length from 0 up to one byte
        // short of its size.
        if (round % 5 == 4) {
            bytes.truncate(int(random() % quint32(bytes.size())));
        } else {
            // One to four header bytes get random values; the same byte may be hit twice.
            for (int n = 1 + int(random() % 4); n > 0; --n)
                bytes[int(random() % quint32(header))] = char(random() % 256);
        }
        // A new name each time: rewriting one file makes the file system flush it.
        const QString path = dir.file(QStringLiteral("T%1.DBF").arg(round));
        writeFile(path, bytes);
        try {
            auto file = DbfFile::open(path, testing_support::platformFiles());
            const auto rows = readRows(*file);
            // The records read may never take up more bytes than the file holds.
            EXPECT_LE(qint64(rows.size()) * file->recordLength(), bytes.size());
            ++opened;
        } catch (const data::Failure& f) {
            // A refusal must still name the round's own file, T<round>.DBF.
            EXPECT_TRUE(f.message().endsWith(QStringLiteral("\nFile: T%1.DBF").arg(round)))
                << f.message().toStdString();
            ++refused;
        }
    }
    // Both outcomes must occur, so the damage neither always breaks the file nor never does.
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
}
