// A station is its folder, its file system and its SQL engine, handed to
// whatever reads it: two stations live side by side in one process, and a
// station over a failing disk brings the failure to a statement, to the
// index repair a look-up starts and to the change history.

#include "data/Station.h"
#include "data/Engine.h"
#include "data/Failure.h"
#include "data/Query.h"
#include "data/Table.h"
#include "files/BitmapFile.h"
#include "files/PageFile.h"
#include "history/ChangeHistory.h"
#include "tests/data/DataSetTestSupport.h"
#include "tests/data/FaultFileSystem.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

using dbf_test::FaultFileSystem;
using Op = FaultFileSystem::Op;
using testing_support::TempDir;

const QString kFrequencies = QStringLiteral("CZESTOTL.DBF");
const QString kIndex = QStringLiteral("CZESTOTL.MDX");

std::vector<QVariantList> frequencyRows(int count, const QString& colour)
{
    std::vector<QVariantList> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({QStringLiteral("3-7"), 21, i % 99, (i * 37) % 97 + 1, 1000 + i, colour + QString::number(i)});
    return rows;
}

QStringList column(data::DataSet& d, const char* field)
{
    QStringList out;
    for (d.first(); !d.eof(); d.next())
        out << d.fieldByName(QString::fromLatin1(field))->asString();
    return out;
}

QStringList colours(data::Station& station)
{
    data::Query q(station);
    q.setSql({QStringLiteral("select KOLOR from czestotl order by CZESTOTL")});
    q.addField(QStringLiteral("KOLOR"), data::FieldKind::Text, 20);
    q.open();
    return column(q, "KOLOR");
}

QStringList tableColours(data::Station& station)
{
    data::Table t(station);
    t.setTableName(kFrequencies);
    t.setReadOnly(true);
    t.addField(QStringLiteral("KOLOR"), data::FieldKind::Text, 20);
    t.open();
    return column(t, "KOLOR");
}

QStringList page(const data::Station& station)
{
    QStringList lines;
    files::PageFile::load(station, QStringLiteral("Spis.Txt"), [&](const QStringList& read) { lines << read; });
    return lines;
}

QString said(const char* what, const QString& file, int error)
{
    return QStringLiteral("%1: %2.\nFile: %3")
        .arg(QString::fromLatin1(what), QString::fromLocal8Bit(strerror(error)), file);
}

data::Failure failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const data::Failure& f) {
        return f;
    }
    return data::Failure(data::Failure::Code::Display, QStringLiteral("none"), QStringLiteral("(no failure)"));
}

} // namespace

TEST(TwoStations, EachReadsItsOwnFolderThroughItsOwnEngine)
{
    TempDir north;
    TempDir south;
    testing_support::writeCzestotl(north.path(), frequencyRows(2, QStringLiteral("północ ")));
    testing_support::writeCzestotl(south.path(), frequencyRows(3, QStringLiteral("południe ")));
    north.write(QStringLiteral("Spis.Txt"), "strona p\xf3\xb3nocy\r\n");
    south.write(QStringLiteral("spis.txt"), "strona po\xb3udnia\r\n");

    // Statements first on one, then on the other, then on the first again:
    // each engine keeps the tables of its own folder.
    EXPECT_EQ(colours(north.station()), (QStringList{QStringLiteral("północ 0"), QStringLiteral("północ 1")}));
    EXPECT_EQ(colours(south.station()),
              (QStringList{QStringLiteral("południe 0"), QStringLiteral("południe 1"), QStringLiteral("południe 2")}));
    EXPECT_EQ(colours(north.station()).size(), 2);
    EXPECT_EQ(tableColours(south.station()).size(), 3);
    EXPECT_EQ(tableColours(north.station()), colours(north.station()));
    EXPECT_EQ(page(north.station()), QStringList{QStringLiteral("strona północy")});
    EXPECT_EQ(page(south.station()), QStringList{QStringLiteral("strona południa")});
    EXPECT_NE(&north.station().engine(), &south.station().engine());
}

// The SQL module reads the table through the station's file system: a read
// the disk refuses reaches the statement with its own message and code.
TEST(StationOnAFailingDisk, AStatementFailsWithTheDisksMessageAndCode)
{
    TempDir dir;
    testing_support::writeCzestotl(dir.path(), frequencyRows(5, QStringLiteral("kolor ")));
    // The statement's read of the records, past the header and the field
    // descriptors the open read.
    FaultFileSystem::Fault fault;
    fault.matches = [](const FaultFileSystem::Call& call) {
        return call.op == Op::Read && call.file.compare(kFrequencies, Qt::CaseInsensitive) == 0 && call.offset > 32;
    };
    fault.error = EIO;
    auto fs = std::make_shared<FaultFileSystem>(fault);
    data::Station station(dir.path(), fs);

    const data::Failure f = failureOf([&] { colours(station); });
    EXPECT_TRUE(fs->struck());
    EXPECT_EQ(f.message(), said("Cannot read the table", kFrequencies, EIO));
    EXPECT_EQ(f.code(), data::Failure::Code::Io);
}

// A plan picture read in rows straight from its file: a row the disk
// refuses fails the reading as a file that cannot be read, never a picture
// with rows missing.
TEST(StationOnAFailingDisk, APictureWhoseRowsTheDiskRefusesIsNotShownHalfRead)
{
    TempDir dir;
    QFile shipped(QStringLiteral(OBW_SOURCE_DIR "/station/kzn.bmp"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    dir.write(QStringLiteral("kzn.bmp"), shipped.readAll());
    for (int nth : {2, 3, 5}) { // after the head: the first rows, later rows
        auto fs = std::make_shared<FaultFileSystem>(FaultFileSystem::at(Op::Read, QStringLiteral("kzn.bmp"), nth, EIO));
        const data::Station station(dir.path(), fs);
        const data::Failure f = failureOf([&] { files::BitmapFile::read(station, QStringLiteral("KZN.BMP")); });
        EXPECT_TRUE(fs->struck()) << nth;
        EXPECT_EQ(f.message(), QStringLiteral("Cannot open file KZN.BMP")) << nth;
    }
}

// A look-up by the frequency code finds the index stale and starts its
// repair; the disk has no room for it. The look-up still answers from the
// records, the index is left as it was, and a change through a table of the
// same station is refused with the disk's message.
TEST(StationOnAFailingDisk, AnIndexRepairALookUpStartsFailsAndTheIndexStaysAsItWas)
{
    TempDir dir;
    testing_support::writeCzestotl(dir.path(), frequencyRows(5, QStringLiteral("kolor ")));
    const QByteArray stale = dir.read(kIndex);
    ASSERT_TRUE(QFile::remove(dir.file(kFrequencies)) && QFile::remove(dir.file(kIndex)));
    const std::vector<QVariantList> rows = frequencyRows(600, QStringLiteral("nowy "));
    testing_support::writeCzestotl(dir.path(), rows);
    dir.write(kIndex, stale);
    const QByteArray table = dir.read(kFrequencies);

    auto fs = std::make_shared<FaultFileSystem>(FaultFileSystem::fullFrom(Op::Allocate, kIndex, 1));
    data::Station station(dir.path(), fs);
    auto lookUp = dataset_test::finderFrequencyQuery(station, dataset_test::frequencyLookUp);
    const int code = (7 * 37) % 97 + 1;
    dataset_test::runFrequency(*lookUp, 21, code, QStringLiteral("3-7"));
    EXPECT_TRUE(fs->struck()) << "the look-up tried to mend the index";
    QStringList expected;
    for (const QVariantList& row : rows) {
        if (row[3].toInt() == code)
            expected << row[5].toString();
    }
    ASSERT_GT(expected.size(), 1);
    EXPECT_EQ(column(*lookUp, "KOLOR"), expected);
    EXPECT_EQ(dir.read(kIndex), stale);

    auto t = dataset_test::programmerFrequencies(station);
    t->open();
    t->first();
    t->edit();
    t->fieldByName(QStringLiteral("KOLOR"))->setAsString(QStringLiteral("zmiana"));
    const data::Failure f = failureOf([&] { t->post(); });
    EXPECT_EQ(f.message(), said("Cannot write the index", kIndex, ENOSPC));
    EXPECT_EQ(f.code(), data::Failure::Code::Io);
    EXPECT_EQ(dir.read(kIndex), stale);
    EXPECT_EQ(dir.read(kFrequencies), table);
}

// The history is written through the station's file system too: a change
// whose history row the disk refuses is kept, and its post says why.
TEST(StationOnAFailingDisk, AHistoryAppendTheDiskRefusesFailsThePostWithItsMessageAndCode)
{
    TempDir dir;
    testing_support::writeCzestotl(dir.path(), frequencyRows(3, QStringLiteral("kolor ")));
    auto fs =
        std::make_shared<FaultFileSystem>(FaultFileSystem::at(Op::Write, history::ChangeHistory::fileName, 2, EIO));
    data::Station station(dir.path(), fs);
    auto t = dataset_test::programmerFrequencies(station);
    history::ChangeHistory::watch(*t, {QStringLiteral("NR")});
    t->open();
    t->first();
    t->edit();
    t->fieldByName(QStringLiteral("KOLOR"))->setAsString(QStringLiteral("zmiana"));

    const data::Failure f = failureOf([&] { t->post(); });
    EXPECT_TRUE(fs->struck());
    EXPECT_EQ(f.message(),
              QStringLiteral("Zmiana w tabeli CZESTOTL.DBF została zapisana, ale nie udało się jej "
                             "zapisać w historii zmian HISTORIA.DBF:\n")
                  + said("Cannot write the table", history::ChangeHistory::fileName, EIO));
    EXPECT_EQ(f.code(), data::Failure::Code::Io);
    EXPECT_EQ(tableColours(station).first(), QStringLiteral("zmiana")) << "the change is kept";
}
