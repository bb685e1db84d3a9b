// The detail link of the review window: CZESTOTL.DBF ordered and ranged by
// C_OZN through its production index, following CZEST of a master. An open
// that fails writes nothing, even where it finds an index to mend.

#include "data/DataSource.h"
#include "data/DbfFile.h"
#include "tests/data/DataSetTestSupport.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace dataset_test;
using testing_support::section;

class DetailLinkTest : public ::testing::Test {
protected:
    // Each test gets fresh files: six frequency rows and four sections, whose third argument is
    // the CZEST the master follows: ITA 21, Iz1 10, Iz2 28, Iz3 blank. By C_OZN the rows order as
    // 10 (NR 2), 15 (NR 1), 21 (NR 3, 7, 4 in record order), 80 (NR 5), which gives the full order
    // {2, 1, 3, 7, 4, 5} the tests expect.
    void SetUp() override
    {
        // C_OZN out of order; three rows share 21.
        testing_support::writeCzestotl(dir.path(),
                                       {
                                           {QStringLiteral("3-7"), 21, 1, 15, 1580, QStringLiteral("niebieski")},
                                           {QStringLiteral("3-7"), 21, 3, 21, 2170, QStringLiteral("czerwony")},
                                           {QStringLiteral("3-7"), 22, 2, 10, 10000, QStringLiteral("szary")},
                                           {QStringLiteral("9"), 21, 7, 21, 2171, QStringLiteral("różowy")},
                                           {QStringLiteral("1"), 22, 5, 80, 8000, QStringLiteral("biały")},
                                           {QStringLiteral("3-7"), 22, 4, 21, 2172, QStringLiteral("żółty")},
                                       });
        testing_support::writeOdcinki(
            dir.path(),
            {
                section(QStringLiteral("ITA"), QStringLiteral("21"), 21, 5),
                section(QStringLiteral("Iz1"), QStringLiteral("22"), 10, 3),
                section(QStringLiteral("Iz2"), QStringLiteral("21"), 28, 5), // no frequency row
                section(QStringLiteral("Iz3"), QStringLiteral("21"), QVariant(), 5),
            });
        // The master is linked but not opened here; each test opens it through runReview, or
        // leaves it closed to see the detail unranged.
        source.setDataSet(master.get());
    }

    // NR of every row of the detail, from its first.
    static std::vector<int> variants(data::Table& t)
    {
        // Walks from the first row to eof, reading NR from each row in the order the detail
        // presents them.
        std::vector<int> out;
        for (t.first(); !t.eof(); t.next())
            out.push_back(t.fieldByName(QStringLiteral("NR"))->asInteger());
        // Goes back to the first row so a later nr() reads it. This is why tests can check nr()
        // after calling variants().
        t.first();
        return out;
    }

    // Reads NR of the current row. On an empty detail the tests expect 0.
    static int nr(const data::Table& t) { return t.fieldByName(QStringLiteral("NR"))->asInteger(); }

    // The members are built in declaration order, so dir exists before master asks for its
    // station, and source is destroyed before master.
    testing_support::TempDir dir;
    std::unique_ptr<data::Query> master = reviewQuery(dir.station());
    data::DataSource source;
};

TEST_F(DetailLinkTest, WithTheMasterClosedEveryRowInKeyOrder)
{
    // The detail follows source, whose master has not been opened, so no range applies.
    auto detail = reviewFrequencies(dir.station(), &source);
    detail->open();
    // Key order, with record order among the three rows that share 21.
    EXPECT_EQ(variants(*detail), (std::vector<int>{2, 1, 3, 7, 4, 5}));
    EXPECT_EQ(nr(*detail), 2);
}

TEST_F(DetailLinkTest, RangedToTheMastersCodeByTheTimeTheMasterHasOpened)
{
    // The detail is opened before the master, so the range must arrive later, as the master opens.
    auto detail = reviewFrequencies(dir.station(), &source);
    detail->open();
    data::DataSource detailSource;
    detailSource.setDataSet(detail.get());
    QStringList shown; // what a control over the detail shows as it hears of changes
    QObject::connect(&detailSource, &data::DataSource::dataSetChanged,
                     [&] { shown << detail->fieldByName(QStringLiteral("KOLOR"))->asString(); });

    // ITA's CZEST is 21, so only NR 3, 7 and 4 remain. The cursor sits on the first of them, and
    // the notice carries its KOLOR.
    runReview(*master, QStringLiteral("ITA"));
    EXPECT_EQ(nr(*detail), 3);
    EXPECT_TRUE(detail->bof());
    EXPECT_EQ(detail->rowCount(), 3);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), QStringLiteral("czerwony"));
    EXPECT_EQ(variants(*detail), (std::vector<int>{3, 7, 4}));

    // Iz1's CZEST is 10, which only NR 2 has (KOLOR szary).
    runReview(*master, QStringLiteral("Iz1"));
    EXPECT_EQ(nr(*detail), 2);
    EXPECT_EQ(detail->fieldByName(QStringLiteral("C_OZN"))->asInteger(), 10);
    EXPECT_EQ(shown.last(), QStringLiteral("szary"));
}

TEST_F(DetailLinkTest, NoRowWhenTheMasterHasNone)
{
    // Brak matches no section, Iz2's CZEST 28 matches no frequency row, and Iz3's CZEST is blank.
    // In each case the master opens empty.
    auto detail = reviewFrequencies(dir.station(), &source);
    detail->open();
    for (const char* name : {"Brak", "Iz2", "Iz3"}) {
        SCOPED_TRACE(name);
        runReview(*master, QString::fromLatin1(name));
        EXPECT_TRUE(master->isEmpty());
        EXPECT_TRUE(detail->isEmpty());
        EXPECT_EQ(detail->rowCount(), 0);
        EXPECT_EQ(nr(*detail), 0);
        // With no row, the fields read as zero and as an empty string instead of keeping the
        // previous range's values.
        EXPECT_EQ(detail->fieldByName(QStringLiteral("CZESTOTL"))->asInteger(), 0);
        EXPECT_EQ(detail->fieldByName(QStringLiteral("KOLOR"))->asString(), QString());
    }
}

TEST_F(DetailLinkTest, LiftedWhenTheMasterCloses)
{
    auto detail = reviewFrequencies(dir.station(), &source);
    detail->open();
    // Iz1 ranges the detail to one row before the master closes.
    runReview(*master, QStringLiteral("Iz1"));
    ASSERT_EQ(detail->rowCount(), 1);
    // Closing the master lifts the range: all six rows come back, and the cursor is on the first
    // key, NR 2.
    master->close();
    EXPECT_EQ(detail->rowCount(), 6);
    EXPECT_EQ(nr(*detail), 2);
    EXPECT_EQ(variants(*detail), (std::vector<int>{2, 1, 3, 7, 4, 5}));
}

TEST_F(DetailLinkTest, DetailOpenedAfterTheMasterStartsRanged)
{
    // The master is already open on ITA when the detail opens, so the detail starts within C_OZN
    // 21.
    runReview(*master, QStringLiteral("ITA"));
    auto detail = reviewFrequencies(dir.station(), &source);
    detail->open();
    EXPECT_EQ(variants(*detail), (std::vector<int>{3, 7, 4}));
}

// Any data set can lead: here the section table, moved row by row,
// including a code no frequency has and a blank one.
TEST_F(DetailLinkTest, FollowsEveryMoveOfATableMaster)
{
    // Only ODCINEK and CZEST are declared, which is enough to name each row and to give the link
    // its value.
    data::Table sections(dir.station());
    sections.setTableName(QStringLiteral("ODCINKI.DBF"));
    sections.addField(QStringLiteral("ODCINEK"), data::FieldKind::Text, 10);
    sections.addField(QStringLiteral("CZEST"), data::FieldKind::SmallInt);
    data::DataSource sectionSource;
    sectionSource.setDataSet(&sections);
    auto detail = reviewFrequencies(dir.station(), &sectionSource);
    detail->open();
    // The sections open after the detail, so the first range comes from this open.
    sections.open();
    // One entry per section in file order: ITA 21, Iz1 10, Iz2 28 (no frequency), Iz3 blank.
    const std::vector<std::vector<int>> expected = {{3, 7, 4}, {2}, {}, {}};
    for (const std::vector<int>& rows : expected) {
        SCOPED_TRACE(sections.fieldByName(QStringLiteral("ODCINEK"))->asString().toStdString());
        // An empty range must read NR as 0, not the previous row's value.
        EXPECT_EQ(nr(*detail), rows.empty() ? 0 : rows.front());
        EXPECT_EQ(variants(*detail), rows);
        sections.next();
    }
    // Row 1 is Iz1, so moving straight back to it, without next(), ranges the detail to NR 2
    // again.
    sections.moveToRow(1);
    EXPECT_EQ(nr(*detail), 2);
}

TEST_F(DetailLinkTest, ChangesPostedToTheFrequencyTableReachTheNextRange)
{
    auto detail = reviewFrequencies(dir.station(), &source);
    detail->open();
    // A second data set over the same file makes the changes, while the detail stays open.
    auto programmer = programmerFrequencies(dir.station());
    programmer->open();
    // NR 7 moves from 21 to 15, and a new NR 9 gets C_OZN 10.
    programmer->moveToRow(3); // NR 7, C_OZN 21
    programmer->edit();
    programmer->fieldByName(QStringLiteral("C_OZN"))->setAsString(QStringLiteral("15"));
    programmer->post();
    programmer->insert();
    programmer->fieldByName(QStringLiteral("NR"))->setAsString(QStringLiteral("9"));
    programmer->fieldByName(QStringLiteral("C_OZN"))->setAsString(QStringLiteral("10"));
    programmer->post();

    runReview(*master, QStringLiteral("ITA"));
    // NR 7 has left the range 21.
    EXPECT_EQ(variants(*detail), (std::vector<int>{3, 4}));
    runReview(*master, QStringLiteral("Iz1"));
    // NR 9 joins NR 2 under 10 and comes after it, in record order.
    EXPECT_EQ(variants(*detail), (std::vector<int>{2, 9}));
    master->close();
    // Unranged: 10 {2, 9}, 15 {1, 7}, 21 {3, 4}, 80 {5}.
    EXPECT_EQ(variants(*detail), (std::vector<int>{2, 9, 1, 7, 3, 4, 5}));
}

// The index keeps deleted records' keys; they leave both the range and a
// statement's rows, whether the keyed records lie close together or far
// apart in a long table.
TEST(DetailLinkDeleted, DeletedRecordsLeaveRangesAndStatements)
{
    testing_support::TempDir dir;
    std::vector<QVariantList> rows;
    // Writes 2001 rows, i from 0 to 2000, with NR = i % 100 and KOLOR "r" followed by i.
    for (int i = 0; i <= 2000; ++i) {
        // Three rows far apart get 99 (i = 0, 1000, 2000), and four adjacent rows get 21 (i = 10
        // to 13). Every other row gets 15. For example, i = 12 gives 21 and i = 500 gives 15.
        const int code = i == 0 || i == 1000 || i == 2000 ? 99 : (i >= 10 && i < 14 ? 21 : 15);
        rows.push_back({QStringLiteral("3-7"), 21, i % 100, code, 2170, QStringLiteral("r%1").arg(i)});
    }
    testing_support::writeCzestotl(dir.path(), rows);
    {
        // Opened in its own block so the file is closed before the data sets open it. The
        // deletions remove the rows made at i = 11 and i = 1000, as the expected KOLOR lists show.
        const auto file =
            data::DbfFile::open(dir.file(QStringLiteral("CZESTOTL.DBF")), testing_support::platformFiles());
        for (quint32 r : {11u, 1000u})
            file->deleteRecord(r);
    }
    // Section A follows 21, the close group, and B follows 99, the spread one.
    testing_support::writeOdcinki(dir.path(),
                                  {section(QStringLiteral("A"), QStringLiteral("21"), 21, 5),
                                   section(QStringLiteral("B"), QStringLiteral("21"), 99, 5)});
    auto master = reviewQuery(dir.station());
    data::DataSource source;
    source.setDataSet(master.get());
    auto detail = reviewFrequencies(dir.station(), &source);
    detail->open();
    auto lookUp = finderFrequencyQuery(dir.station(), frequencyLookUp);
    // Collects KOLOR from the first row to eof, leaving the cursor at eof.
    const auto kolor = [](data::DataSet& d) {
        QStringList out;
        for (d.first(); !d.eof(); d.next())
            out << d.fieldByName(QStringLiteral("KOLOR"))->asString();
        return out;
    };
    const std::pair<const char*, QStringList> cases[] = {
        {"A", {QStringLiteral("r10"), QStringLiteral("r12"), QStringLiteral("r13")}},
        {"B", {QStringLiteral("r0"), QStringLiteral("r2000")}},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        runReview(*master, QString::fromLatin1(name));
        EXPECT_EQ(kolor(*detail), expected);
        // The master's row count equals the surviving keyed rows: 3 for A and 2 for B.
        EXPECT_EQ(master->rowCount(), expected.size());
        // The statement looks the frequency up with the master's CZEST, so it must drop the same
        // deleted rows as the range.
        runFrequency(*lookUp, 21, master->fieldByName(QStringLiteral("CZEST"))->asInteger(), QStringLiteral("3-7"));
        EXPECT_EQ(kolor(*lookUp), expected);
    }
}

// label names the case in test output, make builds the directory's files, and message is the exact
// text the open must fail with.
struct NoIndexCase {
    const char* label;
    std::function<void(const testing_support::TempDir&)> make;
    const char* message;
};

// Lets gtest print a parameter by its label instead of as raw bytes.
void PrintTo(const NoIndexCase& c, std::ostream* os)
{
    *os << c.label;
}

class DetailWithoutIndex : public ::testing::TestWithParam<NoIndexCase> {
protected:
    testing_support::TempDir dir;
};

// The table's layout, used by the first three cases. The last case differs only in KOLOR's width.
const QString kRows = QStringLiteral("EOT C 3; SOT N 2; NR N 2; C_OZN N 2; CZESTOTL N 6; KOLOR C 20");

std::map<QString, QByteArray> everyFile(const testing_support::TempDir& dir)
{
    // Maps each file's name to its bytes. Comparing two such maps catches a file that was changed,
    // created or removed.
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
        files[name] = dir.read(name);
    return files;
}

TEST_P(DetailWithoutIndex, IsRefusedAtOpen)
{
    // Builds the case's files first, then takes the snapshot the failed open must leave untouched.
    GetParam().make(dir);
    const auto before = everyFile(dir);
    data::DataSource source;
    auto detail = reviewFrequencies(dir.station(), &source);
    // The open must fail with the case's exact message and leave the detail inactive.
    EXPECT_EQ(failureOf([&] { detail->open(); }), QString::fromLatin1(GetParam().message));
    EXPECT_FALSE(detail->isActive());
    EXPECT_EQ(everyFile(dir), before);
}

// The frequency table with its index over C_OZN, then a row appended behind
// the index's back: an index that any open able to write would mend.
void staleIndex(const testing_support::TempDir& d, const QString& layout)
{
    // Two records are written with a tag over C_OZN, so the index holds two keys.
    testing_support::writeTable(d.file(QStringLiteral("CZESTOTL.DBF")), layout,
                                {{QStringLiteral("3-7"), 21, 1, 15, 1580, QStringLiteral("a")},
                                 {QStringLiteral("9"), 22, 2, 80, 8000, QStringLiteral("b")}},
                                {QStringLiteral("C_OZN")});
    QByteArray table = d.read(QStringLiteral("CZESTOTL.DBF"));
    // The DBF header stores its own length at bytes 8–9 and the record length at bytes 10–11, both
    // little-endian.
    const int headerLength = quint8(table[8]) | quint8(table[9]) << 8;
    const int recordLength = quint8(table[10]) | quint8(table[11]) << 8;
    // Drops the trailing 0x1A end mark so a record can go where it stood.
    table.chop(1);
    // Copies the first record, which starts right after the header, and puts the end mark back
    // behind it.
    table += table.mid(headerLength, recordLength) + char(0x1A);
    // The header's record count at byte 4 becomes 3, one more than the index has keys for.
    qToLittleEndian<quint32>(3, table.data() + 4);
    d.write(QStringLiteral("CZESTOTL.DBF"), table);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DetailWithoutIndex,
    ::testing::Values(
        NoIndexCase{"flag_clear",
                    [](const testing_support::TempDir& d) {
                        // Neither rows nor a tag list is given.
                        testing_support::writeTable(d.file(QStringLiteral("CZESTOTL.DBF")), kRows, {});
                    },
                    "Table 'CZESTOTL.DBF' has no index for fields 'C_OZN'"},
        NoIndexCase{"no_tag_over_the_field",
                    [](const testing_support::TempDir& d) {
                        // Tags exist, but only over NR and SOT.
                        testing_support::writeTable(d.file(QStringLiteral("CZESTOTL.DBF")), kRows, {},
                                                    {QStringLiteral("NR"), QStringLiteral("SOT")});
                    },
                    "Table 'CZESTOTL.DBF' has no index for fields 'C_OZN'"},
        // Another program redefined the tag over NR: the keys it holds are
        // stale for NR, but no tag is over C_OZN, and that ends the open first.
        NoIndexCase{"tag_redefined_over_another_field",
                    [](const testing_support::TempDir& d) {
                        staleIndex(d, kRows);
                        QByteArray index = d.read(QStringLiteral("CZESTOTL.MDX"));
                        // The block number at offset 544, times 512 bytes, gives where this test
                        // locates the tag's header.
                        const qsizetype header = qsizetype(qFromLittleEndian<quint32>(index.constData() + 544)) * 512;
                        // Writes NR, padded with zero bytes to the six bytes it replaces, so the
                        // index file keeps its size.
                        index.replace(header + 24, 6, QByteArray("NR\0\0\0\0", 6));
                        d.write(QStringLiteral("CZESTOTL.MDX"), index);
                    },
                    "Table 'CZESTOTL.DBF' has no index for fields 'C_OZN'"},
        NoIndexCase{"stale_index_and_a_field_of_another_width",
                    [](const testing_support::TempDir& d) {
                        // The index is just as stale, but KOLOR is 12 wide instead of 20, and the
                        // field check ends the open with no file changed.
                        staleIndex(d, QStringLiteral("EOT C 3; SOT N 2; NR N 2; C_OZN N 2; CZESTOTL N 6; KOLOR C 12"));
                    },
                    "Field 'KOLOR' is not of the expected type"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
