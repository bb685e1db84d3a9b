/*
 * Tests for writing to an MDX index and mending it. Each test gets a working directory holding an
 * index, either copied from the fixture beside its table or created from random rows. Every change
 * to the in-memory table is passed to recordChanged() with the record's bytes before and after the
 * change. expectAgrees() then checks both tags against the table, opens the index again and
 * expects repair() to find nothing. The two suites with parameters cover tables that moved on
 * without the index, which repair() must rebuild, and tag headers the index refuses to keep up to
 * date.
 */
#include "data/Failure.h"
#include "data/MdxIndex.h"
#include "tests/data/MdxTestChecks.h"
#include "tests/data/MdxTestTable.h"
#include "tests/support/TempDir.h"

#include <QDate>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

using data::MdxIndex;
using mdx_test::failureOf;
using mdx_test::MdxTestTable;

namespace {

const QString kCode = QStringLiteral("C_OZN");
const QString kFamily = QStringLiteral("EOT");
// The nine codes someRow() picks from with random() % 9. A row's frequency is derived from its
// code as 1580 + code.
const int kCodes[] = {15, 18, 21, 24, 28, 80, 10, 12, 14};

// A table and its index in a working directory. The index never reads the
// table file, so changes to the table stay in memory.
class MdxWrite : public testing::Test {
protected:
    void useTdbfFixture()
    {
        // A failed ASSERT here returns from this helper only.
        for (const char* name : {"CZESTOTL.DBF", "CZESTOTL.MDX"}) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(OBW_FIXTURES_DIR "/mdx/") + QString::fromLatin1(name),
                                    dir.file(QString::fromLatin1(name))));
        }
        table = MdxTestTable::load(dbf());
        // The index is opened with the table's fields, so its tags are resolved against them.
        index = MdxIndex::open(mdx(), table.fields(), testing_support::platformFiles());
    }

    void createWith(int rows, quint32 seed = 1)
    {
        // The seed defaults to 1, so a given row count yields the same table on every run.
        table = MdxTestTable::frequency();
        std::mt19937 random(seed);
        for (int i = 0; i < rows; ++i)
            table.records().push_back(someRow(random));
        // Tags are listed as C_OZN then EOT. That makes tag 0 the code and tag 1 the family, as
        // the find(0, …) and walk(1) calls below expect.
        MdxIndex::create(mdx(), table.fields(), {kCode, kFamily}, table.records(), *testing_support::platformFiles(),
                         0xC8);
        index = MdxIndex::open(mdx(), table.fields(), testing_support::platformFiles());
    }

    QByteArray someRow(std::mt19937& random) const
    {
        static const char* const families[] = {"3-7", "9", "1"};
        // Takes the family from one of three texts, SOT as 21 or 22, and NR from 0 to 39.
        const int code = kCodes[random() % 9];
        return table.row(QString::fromLatin1(families[random() % 3]), 21 + int(random() % 2), int(random() % 40), code,
                         1580 + code, QStringLiteral("kolor"));
    }

    quint32 append(const QByteArray& record)
    {
        table.records().push_back(record);
        // The record number is the record's position counted from 0. The null "before" tells
        // recordChanged() that the record is new.
        const quint32 recno = quint32(table.records().size() - 1);
        index->recordChanged(recno, nullptr, record.constData());
        return recno;
    }

    void change(quint32 recno, const QString& field, const QString& value)
    {
        // The copy is taken before set(), because set() overwrites the record in place and the
        // index needs both versions.
        const QByteArray before = table.records()[recno];
        table.set(recno, field, value);
        index->recordChanged(recno, before.constData(), table.records()[recno].constData());
    }

    void remove(quint32 recno)
    {
        // Only the deletion flag differs between before and after. DeletedRecordKeepsItsKey
        // expects this to leave the index file byte for byte unchanged.
        const QByteArray before = table.records()[recno];
        table.setDeleted(recno, true);
        index->recordChanged(recno, before.constData(), table.records()[recno].constData());
    }

    void expectAgrees()
    {
        mdx_test::expectTagAgrees(*index, table, kCode);
        mdx_test::expectTagAgrees(*index, table, kFamily);
        // open() checks every page; repair() finds nothing to mend.
        index = MdxIndex::open(mdx(), table.fields(), testing_support::platformFiles());
        // A false result means repair() found nothing to mend. RepairOfAGoodIndexWritesNothing
        // expects it to leave the file untouched as well.
        EXPECT_FALSE(index->repair(table.reader()));
    }

    QString dbf() const { return dir.file(QStringLiteral("CZESTOTL.DBF")); }
    QString mdx() const { return dir.file(QStringLiteral("CZESTOTL.MDX")); }

    testing_support::TempDir dir;
    MdxTestTable table;
    std::unique_ptr<MdxIndex> index;
};

TEST_F(MdxWrite, AppendsGoIntoEveryTag)
{
    useTdbfFixture();
    // Code 10 already exists, so a lands after the equal keys, at the back of find(0, 10).
    const quint32 a = append(table.row(QStringLiteral("9"), 22, 1, 10, 1590, QStringLiteral("a")));
    // 99 is above every code, so b walks last in tag 0.
    const quint32 b = append(table.row(QStringLiteral("1"), 21, 2, 99, 1600, QStringLiteral("b")));
    // Code 1 and family "0" are each the lowest key, so c comes first in both tags.
    const quint32 c = append(table.row(QStringLiteral("0"), 21, 3, 1, 1610, QStringLiteral("c")));
    EXPECT_EQ(index->find(0, 10).back(), a);
    EXPECT_EQ(index->walk(0).back(), b);
    EXPECT_EQ(index->walk(0).front(), c);
    EXPECT_EQ(index->walk(1).front(), c);
    expectAgrees();
}

TEST_F(MdxWrite, KeyChangeMovesTheKey)
{
    useTdbfFixture();
    change(0, kCode, QStringLiteral("80"));
    change(3, kFamily, QStringLiteral("1"));
    // Record 0 had code 15 before the change, so it must be gone from that key.
    const std::vector<quint32> fifteen = index->find(0, 15);
    EXPECT_EQ(std::count(fifteen.begin(), fifteen.end(), 0u), 0);
    // Equal keys stay in record order, as they do in dBase.
    const std::vector<quint32> eighty = index->find(0, 80);
    // Record 0 is the lowest record number, so it heads the 80s.
    EXPECT_EQ(eighty.front(), 0u);
    EXPECT_TRUE(std::is_sorted(eighty.begin(), eighty.end()));
    const std::vector<quint32> one = index->find(1, QStringLiteral("1"));
    // Record 3 must appear exactly once under "1", with no key left behind from its earlier
    // family.
    EXPECT_EQ(std::count(one.begin(), one.end(), 3u), 1);
    EXPECT_TRUE(std::is_sorted(one.begin(), one.end()));
    expectAgrees();
}

TEST_F(MdxWrite, DeletedRecordKeepsItsKey)
{
    useTdbfFixture();
    const QByteArray before = dir.read(QStringLiteral("CZESTOTL.MDX"));
    remove(0);
    EXPECT_EQ(dir.read(QStringLiteral("CZESTOTL.MDX")), before);
    // Record 0 keeps key 15 in the index even though it is deleted.
    EXPECT_EQ(index->find(0, 15).front(), 0u);
    expectAgrees();
}

TEST_F(MdxWrite, ChangeOutsideTheKeysLeavesTheIndexAlone)
{
    useTdbfFixture();
    const QByteArray before = dir.read(QStringLiteral("CZESTOTL.MDX"));
    // Neither KOLOR nor CZESTOTL is a tag's key, so these changes must not write to the index.
    change(5, QStringLiteral("KOLOR"), QStringLiteral("zloty"));
    change(5, QStringLiteral("CZESTOTL"), QStringLiteral("1999"));
    EXPECT_EQ(dir.read(QStringLiteral("CZESTOTL.MDX")), before);
}

// A post repeated after a failure, or after a repair that already took it
// in, must not add a second key.
TEST_F(MdxWrite, RepeatingAChangeChangesNothing)
{
    useTdbfFixture();
    const quint32 added = append(table.row(QStringLiteral("9"), 22, 1, 10, 1590, QStringLiteral("a")));
    const QByteArray before = table.records()[7];
    change(7, kCode, QStringLiteral("28"));
    const QByteArray once = dir.read(QStringLiteral("CZESTOTL.MDX"));
    // The same append is posted a second time.
    index->recordChanged(added, nullptr, table.records()[added].constData());
    // The change of record 7 is posted again with its stale "before", whose old key is already
    // gone from the index.
    index->recordChanged(7, before.constData(), table.records()[7].constData());
    EXPECT_EQ(dir.read(QStringLiteral("CZESTOTL.MDX")), once);
    expectAgrees();
}

// Look-ups keep the pages they read while the file stays as it was: another
// writer's change (here another object over the same file, as another
// process would be) is seen by the next look-up all the same.
TEST_F(MdxWrite, KeptPagesGiveWayToAnotherWritersChange)
{
    useTdbfFixture();
    // Kept only once the file's time of change lies some steps of the clock back.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    // The second find() with the same result is answered from the pages kept by the first.
    const std::vector<quint32> before = index->find(0, 10);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(index->find(0, 10), before);
    const auto other = MdxIndex::open(mdx(), table.fields(), testing_support::platformFiles());
    const QByteArray was = table.records()[before.front()];
    table.set(before.front(), kCode, QStringLiteral("99"));
    // The change goes through a separate object, so this index's kept pages are stale.
    other->recordChanged(before.front(), was.constData(), table.records()[before.front()].constData());
    const std::vector<quint32> after = index->find(0, 10);
    // One fewer record under 10, with the moved record now last under 99.
    EXPECT_EQ(after.size(), before.size() - 1);
    EXPECT_EQ(std::count(after.begin(), after.end(), before.front()), 0);
    EXPECT_EQ(index->find(0, 99).back(), before.front());
    expectAgrees();
}

// Thousands of appends and key changes: pages split into new levels, and
// pages that lose every key leave the tree.
TEST_F(MdxWrite, ManyChangesKeepTheTreeValid)
{
    createWith(0);
    std::mt19937 random(7);
    // 3000 appends followed by 1500 random key changes, all drawn from one seeded generator, so
    // every run makes the same tree.
    for (int i = 0; i < 3000; ++i)
        append(someRow(random));
    for (int i = 0; i < 1500; ++i)
        change(quint32(random() % 3000), kCode, QString::number(kCodes[random() % 9]));
    // Moves every even record, 1500 in all, to 99, above every code in kCodes.
    for (quint32 recno = 0; recno < 3000; recno += 2)
        change(recno, kCode, QStringLiteral("99"));
    expectAgrees();
    // The size threshold is 100 KiB.
    EXPECT_GT(QFile(mdx()).size(), 100 * 1024) << "three levels of pages";
}

TEST_F(MdxWrite, EveryKeyLeavingItsPages)
{
    createWith(0);
    // 300 equal keys of 10 fill pages that all hold the same key.
    for (int i = 0; i < 300; ++i)
        append(table.row(QStringLiteral("1"), 21, 1, 10, 1590, QStringLiteral("k")));
    // Every entry for 10 moves to 90 and then to 5, so each page that held 10 or 90 is emptied in
    // turn.
    for (quint32 recno = 0; recno < 300; ++recno)
        change(recno, kCode, QStringLiteral("90"));
    for (quint32 recno = 0; recno < 300; ++recno)
        change(recno, kCode, QStringLiteral("5"));
    expectAgrees();
    EXPECT_TRUE(index->find(0, 10).empty());
}

TEST_F(MdxWrite, CreatedIndexHoldsEveryRecord)
{
    createWith(500);
    // Tags come back in the order they were asked for at create().
    ASSERT_EQ(index->tags().size(), 2u);
    EXPECT_EQ(index->tags()[0].name, kCode);
    // The key type of the numeric C_OZN is 'N'.
    EXPECT_EQ(index->tags()[0].keyType, 'N');
    EXPECT_EQ(index->tags()[1].name, kFamily);
    // The EOT key is as long as the field, 3 bytes.
    EXPECT_EQ(index->tags()[1].keyLength, 3);
    expectAgrees();
}

TEST_F(MdxWrite, CreatedEmptyIndexTakesAppends)
{
    createWith(0);
    // A new index with no records answers walk() and find() with nothing.
    EXPECT_TRUE(index->walk(0).empty());
    EXPECT_TRUE(index->find(0, 15).empty());
    append(table.row(QStringLiteral("9"), 22, 1, 15, 1590, QStringLiteral("a")));
    // The first record appended has number 0.
    EXPECT_EQ(index->find(0, 15), std::vector<quint32>{0});
    expectAgrees();
}

// Date keys are the Julian day as a double; a blank date is day 0.
TEST_F(MdxWrite, DateKeys)
{
    data::DbfField date;
    date.name = QStringLiteral("DATA");
    date.type = 'D';
    date.width = 8;
    // Offset 1 leaves byte 0 of each record for the deletion flag, which the leading space in
    // every record fills.
    date.offset = 1;
    std::vector<QByteArray> records;
    for (const char* text : {"20240131", "19991231", "        ", "20240101", "19991231"})
        records.push_back(QByteArray(" ") + text);
    MdxIndex::create(mdx(), {date}, {QStringLiteral("DATA")}, records, *testing_support::platformFiles());
    index = MdxIndex::open(mdx(), {date}, testing_support::platformFiles());
    EXPECT_EQ(index->tags()[0].keyType, 'D');
    EXPECT_EQ(index->tags()[0].keyLength, 8);
    // Record 2 is blank and so day 0, which puts it first. The two equal dates 1 and 4 follow in
    // record order, then 20240101 (record 3) and 20240131 (record 0).
    EXPECT_EQ(index->walk(0), (std::vector<quint32>{2, 1, 4, 3, 0}));
    // A date can be looked up as a QDate or as its YYYYMMDD text.
    EXPECT_EQ(index->find(0, QDate(1999, 12, 31)), (std::vector<quint32>{1, 4}));
    EXPECT_EQ(index->find(0, QStringLiteral("20240131")), std::vector<quint32>{0});
    const QByteArray before = records[3];
    records[3] = " 20250101";
    index->recordChanged(3, before.constData(), records[3].constData());
    // Record 3, now in 2025, moves to the end.
    EXPECT_EQ(index->walk(0), (std::vector<quint32>{2, 1, 4, 0, 3}));
    auto next = records.begin();
    // The reader over the vector stops with nullptr once every record has been given.
    EXPECT_FALSE(
        index->repair([&]() -> const char* { return next == records.end() ? nullptr : (next++)->constData(); }));
}

TEST_F(MdxWrite, CreateRefusesWhatCannotBeAKey)
{
    table = MdxTestTable::frequency();
    std::vector<data::DbfField> fields = table.fields();
    // fields[5] is KOLOR, so it becomes a logical field that keeps width 20, as the message below
    // shows.
    fields[5].type = 'L';
    EXPECT_EQ(failureOf([&] {
                  MdxIndex::create(mdx(), fields, {QStringLiteral("XYZ")}, {}, *testing_support::platformFiles());
              }),
              QStringLiteral("Cannot index field 'XYZ': the table has no such field.\nFile: CZESTOTL.MDX"));
    EXPECT_EQ(failureOf([&] {
                  MdxIndex::create(mdx(), fields, {QStringLiteral("KOLOR")}, {}, *testing_support::platformFiles());
              }),
              QStringLiteral(
                  "Cannot index field 'KOLOR': a field of type L and width 20 cannot be a key.\nFile: CZESTOTL.MDX"));
    EXPECT_EQ(
        failureOf([&] {
            // "c_ozn" counts as a second tag on C_OZN, so names are matched without regard to
            // case, and the message uses the field's own name.
            MdxIndex::create(mdx(), fields, {kCode, QStringLiteral("c_ozn")}, {}, *testing_support::platformFiles());
        }),
        QStringLiteral("Cannot index field 'C_OZN': it has a tag already.\nFile: CZESTOTL.MDX"));
    // None of the refused calls leaves a file behind.
    EXPECT_FALSE(QFile::exists(mdx()));
}

// What a crash or another program leaves behind, and repair() mending it.
struct Stale {
    // Serves as the test's name once its spaces become underscores.
    const char* what;
    // Alters the in-memory table without telling the index.
    std::function<void(MdxTestTable&)> change;
};

class MdxRepair : public MdxWrite, public testing::WithParamInterface<Stale> { };

TEST_P(MdxRepair, RebuildsAStaleIndex)
{
    useTdbfFixture();
    GetParam().change(table);
    // Opened again, so repair() works from what the file holds.
    index = MdxIndex::open(mdx(), table.fields(), testing_support::platformFiles());
    // True means repair() found differences and wrote the index again.
    EXPECT_TRUE(index->repair(table.reader()));
    expectAgrees();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MdxRepair,
    testing::Values(
        Stale{"appended", [](MdxTestTable& t) { t.records().push_back(t.row("9", 21, 1, 28, 1, "x")); }},
        Stale{"key changed", [](MdxTestTable& t) { t.set(40, QStringLiteral("C_OZN"), QStringLiteral("12")); }},
        Stale{"text key changed", [](MdxTestTable& t) { t.set(41, QStringLiteral("EOT"), QStringLiteral("0")); }},
        Stale{"records dropped", [](MdxTestTable& t) { t.records().resize(100); }}),
    [](const testing::TestParamInfo<Stale>& info) {
        QString name = QString::fromLatin1(info.param.what);
        // gtest accepts only letters, digits and underscores in a test's name, so the spaces must
        // go.
        name.replace(u' ', u'_');
        return name.toStdString();
    });

// An inner key before the last key of its child sends a search past it.
TEST_F(MdxWrite, RepairMendsInnerKeysOutOfOrder)
{
    useTdbfFixture();
    QByteArray bytes = dir.read(QStringLiteral("CZESTOTL.MDX"));
    bytes[16 * 512 + 8 + 4 + 2] = 0x11; // the root's first key, 14, made 11
    dir.write(QStringLiteral("CZESTOTL.MDX"), bytes);
    index = MdxIndex::open(mdx(), table.fields(), testing_support::platformFiles());
    EXPECT_TRUE(index->repair(table.reader()));
    expectAgrees();
}

// TDbf puts a changed key after the equal ones, whatever its record: an
// entry out of record order is still found, and repair() puts it back.
TEST_F(MdxWrite, EqualKeysOutOfRecordOrder)
{
    useTdbfFixture();
    QByteArray bytes = dir.read(QStringLiteral("CZESTOTL.MDX"));
    const qsizetype first = 8 * 512 + 8; // records 7, 16 and 25, all of key 10, in the first leaf
    ASSERT_EQ(qFromLittleEndian<quint32>(bytes.constData() + first), 7u);
    ASSERT_EQ(qFromLittleEndian<quint32>(bytes.constData() + first + 32), 25u);
    // The record numbers of the first and third entries are swapped, so equal keys stand out of
    // record order.
    qToLittleEndian<quint32>(25, bytes.data() + first);
    qToLittleEndian<quint32>(7, bytes.data() + first + 32);
    dir.write(QStringLiteral("CZESTOTL.MDX"), bytes);
    index = MdxIndex::open(mdx(), table.fields(), testing_support::platformFiles());
    // Changes are made while the swapped entries are still in the leaf, and the tag must still
    // agree with the table.
    change(24, kCode, QStringLiteral("12"));
    change(33, kCode, QStringLiteral("14"));
    mdx_test::expectTagAgrees(*index, table, kCode);
    // True shows repair() reordered the entries.
    EXPECT_TRUE(index->repair(table.reader()));
    expectAgrees();
}

// A crash before the file header counted new pages would let another
// program put its own pages over them.
TEST_F(MdxWrite, RepairMendsAPageCountShortOfTheFile)
{
    useTdbfFixture();
    QByteArray bytes = dir.read(QStringLiteral("CZESTOTL.MDX"));
    // The 32-bit count at byte 32 of the header is set to 20, fewer than the file holds.
    qToLittleEndian<quint32>(20, bytes.data() + 32);
    dir.write(QStringLiteral("CZESTOTL.MDX"), bytes);
    EXPECT_TRUE(index->repair(table.reader()));
    bytes = dir.read(QStringLiteral("CZESTOTL.MDX"));
    // After repair, the count times 512 must equal the file's size.
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 32) * 512, quint32(bytes.size()));
    expectAgrees();
}

TEST_F(MdxWrite, RepairOfAGoodIndexWritesNothing)
{
    useTdbfFixture();
    const QByteArray before = dir.read(QStringLiteral("CZESTOTL.MDX"));
    EXPECT_FALSE(index->repair(table.reader()));
    // Nothing is written, not even a header.
    EXPECT_EQ(dir.read(QStringLiteral("CZESTOTL.MDX")), before);
}

// Tags that cannot be kept up to date, made by changing one byte of a tag
// header of the TDbf index.
struct Refused {
    const char* what;
    // Position of the changed byte, counted from byte 2048 of the file.
    int at;
    char value;
    QString reason;
};

class MdxRefusal : public MdxWrite, public testing::WithParamInterface<Refused> { };

TEST_P(MdxRefusal, NamesTheTagAndItsKey)
{
    useTdbfFixture();
    QByteArray bytes = dir.read(QStringLiteral("CZESTOTL.MDX"));
    bytes[2048 + GetParam().at] = GetParam().value;
    dir.write(QStringLiteral("CZESTOTL.MDX"), bytes);
    // The index still opens, so reads keep working.
    index = MdxIndex::open(mdx(), table.fields(), testing_support::platformFiles());
    const QString message = QStringLiteral("Table cannot be changed: index tag 'C_OZN' (key 'C_OZN') ")
        + GetParam().reason + QStringLiteral(".\nFile: CZESTOTL.MDX");
    // writeRefusal() reports the refusal before any write is tried.
    ASSERT_TRUE(index->writeRefusal());
    EXPECT_EQ(index->writeRefusal()->code(), data::Failure::Code::Refused);
    EXPECT_EQ(index->writeRefusal()->message(), message);
    // Even a post whose before and after are equal is refused with the same message.
    EXPECT_EQ(
        failureOf([&] { index->recordChanged(0, table.records()[0].constData(), table.records()[0].constData()); }),
        message);
    // The tag can still be walked, and all 150 entries come back.
    EXPECT_EQ(index->walk(0).size(), 150u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MdxRefusal,
                         testing::Values(Refused{"unique", 23, 1, QStringLiteral("keeps one record of each key only")},
                                         Refused{"for", 245, 1, QStringLiteral("has a FOR condition")},
                                         Refused{"type", 9, 'D', QStringLiteral("has keys of type D and length 12")}),
                         [](const testing::TestParamInfo<Refused>& info) { return std::string(info.param.what); });

} // namespace
