// The records are the truth: every statement and the review's frequency
// table give the rows the records hold, whatever state the production index
// is in (agreeing, stale, missing, damaged, unreadable, with keys of the
// wrong type), whether the folder can be written or not, and when another
// program changes the table while the data sets are open. A process that
// can write the table mends an index it can mend; one that cannot leaves
// the file as it is and reads from the records.

#include "data/CheckedIndex.h"
#include "data/DataSource.h"
#include "data/DbfFile.h"
#include "data/MdxIndex.h"
#include "tests/data/DataSetTestSupport.h"
#include "tests/data/DbfTestSupport.h"
#include "tests/data/DiskFaultChild.h"
#include "tests/data/MdxTestChecks.h"
#include "tests/data/MdxTestTable.h"
#include "tests/data/StatementRows.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <map>

namespace {

using namespace dataset_test;
using dbf_test::DiskFaultChild;
using testing_support::section;

const QString kFrequencies = QStringLiteral("CZESTOTL.DBF");
const QString kIndex = QStringLiteral("CZESTOTL.MDX");
const int kCodes[] = {15, 18, 21, 24, 28, 80, 10, 12, 14};

const Probe kProbe{{QStringLiteral("Iz1"), QStringLiteral("Iz2"), QStringLiteral("Iz3"), QStringLiteral("Iz4"),
                    QStringLiteral("Iz5"), QStringLiteral("Iz6"), QStringLiteral("nie ma")},
                   {15, 21, 80, 99},
                   {QStringLiteral("3-7"), QStringLiteral("9")}};

// The station: 40 frequencies, keys repeated and out of order, two rows
// deleted, with an index over C_OZN and EOT; six sections, one of a code
// no frequency has and one without a code.
void writeStation(const QString& dir)
{
    std::vector<QVariantList> frequencies;
    for (int i = 0; i < 40; ++i) {
        frequencies.push_back({QString::fromLatin1(i % 3 ? "3-7" : "9"), 21 + i % 2, i % 7, kCodes[(i * 5) % 9],
                               1500 + i, QStringLiteral("k%1").arg(i)});
    }
    const QString table = QDir(dir).filePath(kFrequencies);
    testing_support::writeTable(table, QString::fromLatin1(testing_support::czestotlLayout), frequencies,
                                {QStringLiteral("C_OZN"), QStringLiteral("EOT")});
    const auto file = data::DbfFile::open(table, testing_support::platformFiles());
    file->deleteRecord(4);
    file->deleteRecord(17);
    testing_support::writeOdcinki(dir,
                                  {section(QStringLiteral("Iz1"), QStringLiteral("21"), 21, 5),
                                   section(QStringLiteral("Iz2"), QStringLiteral("22"), 80, 3),
                                   section(QStringLiteral("Iz3"), QStringLiteral("21"), 15, 5),
                                   section(QStringLiteral("Iz4"), QStringLiteral("21"), 99, 5),
                                   section(QStringLiteral("Iz5"), QStringLiteral("21"), QVariant(), 5),
                                   section(QStringLiteral("Iz6"), QStringLiteral("22"), 10, 3)});
    testing_support::writeMer(dir,
                              {{21, 11702, QStringLiteral("N"), QStringLiteral("3-7"), QString()},
                               {21, 11401, QStringLiteral("O"), QStringLiteral("9"), QString()}});
}

// The field's bytes in record `recno` of the table at `path`, set to `text`
// as another program would write them, behind the index's back.
void setBehindItsBack(const QString& path, quint32 recno, const QString& field, const QByteArray& text)
{
    QByteArray bytes = dbf_test::readFile(path);
    const int headerLength = quint8(bytes[8]) | quint8(bytes[9]) << 8;
    const int recordLength = quint8(bytes[10]) | quint8(bytes[11]) << 8;
    const auto file = data::DbfFile::open(path, testing_support::platformFiles());
    const data::DbfField& f = file->fields()[size_t(file->fieldIndex(field))];
    const QByteArray value = f.type == 'C' ? text.leftJustified(f.width, ' ') : text.rightJustified(f.width, ' ');
    bytes.replace(headerLength + qsizetype(recno) * recordLength + f.offset, f.width, value);
    dbf_test::writeFile(path, bytes);
}

// Three records appended as another program would: copies of records 0 to
// 2 with new keys, the count raised.
void appendBehindItsBack(const QString& path)
{
    QByteArray bytes = dbf_test::readFile(path);
    const int headerLength = quint8(bytes[8]) | quint8(bytes[9]) << 8;
    const int recordLength = quint8(bytes[10]) | quint8(bytes[11]) << 8;
    const quint32 count = qFromLittleEndian<quint32>(bytes.constData() + 4);
    bytes.chop(1);
    for (int i = 0; i < 3; ++i)
        bytes += bytes.mid(headerLength + i * recordLength, recordLength);
    bytes += char(0x1A);
    dbf_test::putLe32(bytes, 4, count + 3);
    dbf_test::writeFile(path, bytes);
    for (quint32 i = 0; i < 3; ++i) {
        setBehindItsBack(path, count + i, QStringLiteral("C_OZN"), QByteArray::number(kCodes[i * 4]));
        setBehindItsBack(path, count + i, QStringLiteral("KOLOR"), "dopisany");
    }
}

// The index as a tool that took C_OZN for text would make it: a tag of
// character keys over the numeric field.
void characterKeys(const QString& dir)
{
    const QString table = QDir(dir).filePath(kFrequencies);
    const mdx_test::MdxTestTable records = mdx_test::MdxTestTable::load(table);
    std::vector<data::DbfField> fields = records.fields();
    fields[size_t(records.field(QStringLiteral("C_OZN")))].type = 'C';
    QFile::remove(QDir(dir).filePath(kIndex));
    data::MdxIndex::create(QDir(dir).filePath(kIndex), fields, {QStringLiteral("C_OZN"), QStringLiteral("EOT")},
                           records.records(), *testing_support::platformFiles(), 0xC8);
}

enum class After { Untouched, Mended };

struct State {
    const char* label;
    std::function<void(const QString& table)> changeRecords; // in both folders
    std::function<void(const QString& dir)> spoilIndex;      // in the indexed one
    After afterWriter;                                       // the index once a process that can write it has read
    bool writerReadsFile;                                    // whether that process then reads C_OZN from the file
    bool readerReadsFile;                                    // and one that cannot write the folder
};

void PrintTo(const State& s, std::ostream* os)
{
    *os << s.label;
}

void nothing(const QString&)
{
}

const State kStates[] = {
    {"agrees", nothing, nothing, After::Untouched, true, true},
    {"rows_appended_behind_its_back", appendBehindItsBack, nothing, After::Mended, true, false},
    {"keys_changed_behind_its_back",
     [](const QString& t) {
         setBehindItsBack(t, 3, QStringLiteral("C_OZN"), "80");
         setBehindItsBack(t, 8, QStringLiteral("EOT"), "1");
     },
     nothing, After::Mended, true, false},
    {"missing", nothing, [](const QString& d) { QFile::remove(QDir(d).filePath(kIndex)); }, After::Untouched, false,
     false},
    {"cut_short", nothing,
     [](const QString& d) {
         QFile f(QDir(d).filePath(kIndex));
         ASSERT_TRUE(f.resize(f.size() - 1024));
     },
     After::Mended, true, true},
    {"leaf_overwritten", nothing,
     [](const QString& d) {
         // Block 6 is the C_OZN tag's one leaf: its keys become others.
         QByteArray bytes = dbf_test::readFile(QDir(d).filePath(kIndex));
         for (int i = 0; i < 20; ++i)
             bytes[6 * 512 + 8 + 4 + 2 + i * 16] = char(0x19 + i % 3);
         dbf_test::writeFile(QDir(d).filePath(kIndex), bytes);
     },
     After::Mended, true, false},
    {"tag_table_damaged", nothing,
     [](const QString& d) {
         QByteArray bytes = dbf_test::readFile(QDir(d).filePath(kIndex));
         qToLittleEndian<quint16>(500, bytes.data() + 28);
         dbf_test::writeFile(QDir(d).filePath(kIndex), bytes);
     },
     After::Untouched, false, false},
    {"character_keys_over_a_number", nothing, characterKeys, After::Untouched, false, false},
    {"unreadable", nothing, [](const QString& d) { QFile::setPermissions(QDir(d).filePath(kIndex), {}); },
     After::Untouched, true, false},
};

// Two folders of the same tables: one with the production index as the
// state makes it, one whose frequency table has no index at all.
class IndexTrust : public ::testing::TestWithParam<State> {
protected:
    void SetUp() override
    {
        writeStation(indexed.path());
        for (const char* name : {"CZESTOTL.DBF", "ODCINKI.DBF", "MER.DBF"}) {
            ASSERT_TRUE(QFile::copy(indexed.file(QString::fromLatin1(name)), plain.file(QString::fromLatin1(name))));
        }
        QByteArray bytes = plain.read(kFrequencies);
        bytes[28] = 0;
        plain.write(kFrequencies, bytes);
        GetParam().changeRecords(indexed.file(kFrequencies));
        GetParam().changeRecords(plain.file(kFrequencies));
        GetParam().spoilIndex(indexed.path());
        expectedStatements = statementRows(plain.station(), kProbe);
        expectedDetail = detailRowsFromRecords(plain.station(), kProbe);
        before = files();
    }

    std::map<QString, QByteArray> files() const
    {
        std::map<QString, QByteArray> out;
        for (const QString& name : QDir(indexed.path()).entryList(QDir::Files)) {
            QFile f(indexed.file(name));
            out[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
        }
        return out;
    }

    // What the data sets give here, and whether C_OZN was read from the file.
    QStringList everything()
    {
        QStringList out = statementRows(indexed.station(), kProbe) + QStringList{QStringLiteral("detail")}
            + detailRows(indexed.station(), kProbe);
        data::CheckedIndex* index =
            data::DbfFile::open(indexed.file(kFrequencies), testing_support::platformFiles())->checkedIndex();
        out << (index->readsFile(3) ? QStringLiteral("from the file") : QStringLiteral("from the records"));
        return out;
    }

    QStringList expected(bool fromFile) const
    {
        return expectedStatements + QStringList{QStringLiteral("detail")} + expectedDetail
            + QStringList{fromFile ? QStringLiteral("from the file") : QStringLiteral("from the records")};
    }

    testing_support::TempDir plain;
    testing_support::TempDir indexed;
    QStringList expectedStatements;
    QStringList expectedDetail;
    std::map<QString, QByteArray> before;
};

TEST_P(IndexTrust, WritableFolder)
{
    EXPECT_EQ(everything(), expected(GetParam().writerReadsFile));
    std::map<QString, QByteArray> now = files();
    if (GetParam().afterWriter == After::Mended) {
        const mdx_test::MdxTestTable table = mdx_test::MdxTestTable::load(indexed.file(kFrequencies));
        const auto index = data::MdxIndex::open(indexed.file(kIndex), table.fields(), testing_support::platformFiles());
        mdx_test::expectTagAgrees(*index, table, QStringLiteral("C_OZN"));
        mdx_test::expectTagAgrees(*index, table, QStringLiteral("EOT"));
        now.erase(kIndex);
        before.erase(kIndex);
    }
    EXPECT_EQ(now, before);
}

TEST_P(IndexTrust, ReadOnlyFolder)
{
    for (const QString& name : QDir(indexed.path()).entryList(QDir::Files))
        QFile::setPermissions(indexed.file(name),
                              QFile::permissions(indexed.file(name))
                                  & (QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString seen = DiskFaultChild::run([this] {
        DiskFaultChild::dropFileOverride();
        return everything().join(u'\n');
    });
    EXPECT_EQ(seen.split(u'\n'), expected(GetParam().readerReadsFile));
    EXPECT_EQ(files(), before);
}

INSTANTIATE_TEST_SUITE_P(States, IndexTrust, ::testing::ValuesIn(kStates),
                         [](const auto& info) { return std::string(info.param.label); });

// Another program (python3-dbf, which knows no index) appends rows and
// changes keys while the data sets are open; the next look-up, move of the
// detail link and refresh show them, and a process that can write the
// index mends it.
QString python(const QStringList& args)
{
    QStringList quoted;
    for (const QString& a : args)
        quoted << QLatin1Char('\'') + a + QLatin1Char('\'');
    const QString command =
        QStringLiteral("/usr/bin/python3 " OBW_SOURCE_DIR "/tests/data/peers/dbf_peer.py ") + quoted.join(u' ');
    return std::system(command.toLocal8Bit().constData()) == 0 ? QString()
                                                               : QStringLiteral("python3-dbf failed: ") + command;
}

QString changeWithPython(const QString& dir)
{
    const QString table = QDir(dir).filePath(kFrequencies);
    QString failed = python({QStringLiteral("append"), QDir(dir).filePath(QStringLiteral("rows.txt")), table});
    for (const auto& [recno, field, value] :
         {std::tuple{"3", "C_OZN", "80"}, std::tuple{"9", "EOT", "1"}, std::tuple{"0", "C_OZN", "99"}})
        failed += python({QStringLiteral("set"), table, QString::fromLatin1(recno), QString::fromLatin1(field),
                          QString::fromLatin1(value)});
    return failed;
}

class ChangedWhileOpen : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        writeStation(indexed.path());
        for (const char* name : {"CZESTOTL.DBF", "ODCINKI.DBF", "MER.DBF"})
            ASSERT_TRUE(QFile::copy(indexed.file(QString::fromLatin1(name)), plain.file(QString::fromLatin1(name))));
        QByteArray bytes = plain.read(kFrequencies);
        bytes[28] = 0;
        plain.write(kFrequencies, bytes);
        const QByteArray rows = "EOT C 3 0\tSOT N 2 0\tNR N 2 0\tC_OZN N 2 0\tCZESTOTL N 6 0\tKOLOR C 20 0\n"
                                " \t9\t22\t5\t21\t2170\tpython a\n"
                                " \t3-7\t21\t6\t15\t1580\tpython b\n";
        indexed.write(QStringLiteral("rows.txt"), rows);
        plain.write(QStringLiteral("rows.txt"), rows);
        ASSERT_EQ(changeWithPython(plain.path()), QString());
        expectedStatements = statementRows(plain.station(), kProbe);
        expectedDetail = detailRowsFromRecords(plain.station(), kProbe);
    }

    // Opens the data sets, lets python3-dbf change the table, then reads.
    QStringList openChangeAndRead()
    {
        auto review = reviewQuery(indexed.station());
        data::DataSource source;
        source.setDataSet(review.get());
        auto detail = reviewFrequencies(indexed.station(), &source);
        detail->open();
        data::DataSource none;
        auto whole = reviewFrequencies(indexed.station(), &none);
        whole->open();
        runReview(*review, QStringLiteral("Iz1"));
        auto lookUp = finderFrequencyQuery(indexed.station(), frequencyLookUp);
        runFrequency(*lookUp, 21, 21, QStringLiteral("3-7"));

        const QString failed = changeWithPython(indexed.path());
        if (!failed.isEmpty())
            return {failed};
        QStringList out = statementRows(indexed.station(), kProbe);
        out << QStringLiteral("detail") << QStringLiteral("whole");
        whole->refresh();
        for (whole->first(); !whole->eof(); whole->next()) {
            out << QStringLiteral("  ")
                    + QStringList{whole->fieldByName(QStringLiteral("NR"))->asString(),
                                  whole->fieldByName(QStringLiteral("C_OZN"))->asString(),
                                  whole->fieldByName(QStringLiteral("KOLOR"))->asString()}
                          .join(u'|');
        }
        for (const QString& name : kProbe.sections) {
            runReview(*review, name);
            out << QStringLiteral("section ") + name;
            for (detail->first(); !detail->eof(); detail->next()) {
                out << QStringLiteral("  ")
                        + QStringList{detail->fieldByName(QStringLiteral("NR"))->asString(),
                                      detail->fieldByName(QStringLiteral("C_OZN"))->asString(),
                                      detail->fieldByName(QStringLiteral("KOLOR"))->asString()}
                              .join(u'|');
            }
        }
        return out;
    }

    testing_support::TempDir plain;
    testing_support::TempDir indexed;
    QStringList expectedStatements;
    QStringList expectedDetail;
};

TEST_P(ChangedWhileOpen, NextUseSeesTheChange)
{
    const bool writable = GetParam();
    QStringList seen;
    if (writable) {
        seen = openChangeAndRead();
    } else {
        for (const char* name : {"CZESTOTL.DBF", "CZESTOTL.MDX", "ODCINKI.DBF", "MER.DBF"})
            QFile::setPermissions(indexed.file(QString::fromLatin1(name)),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        const QByteArray index = indexed.read(kIndex);
        seen = DiskFaultChild::run([&] {
                   DiskFaultChild::dropFileOverride();
                   return openChangeAndRead().join(u'\n');
               }).split(u'\n');
        EXPECT_EQ(indexed.read(kIndex), index) << "a reader leaves the index as it is";
    }
    EXPECT_EQ(seen, expectedStatements + QStringList{QStringLiteral("detail")} + expectedDetail);
    if (writable) {
        const mdx_test::MdxTestTable table = mdx_test::MdxTestTable::load(indexed.file(kFrequencies));
        const auto index = data::MdxIndex::open(indexed.file(kIndex), table.fields(), testing_support::platformFiles());
        mdx_test::expectTagAgrees(*index, table, QStringLiteral("C_OZN"));
        mdx_test::expectTagAgrees(*index, table, QStringLiteral("EOT"));
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, ChangedWhileOpen, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "writable" : "read_only"); });

} // namespace
