// Disk faults struck at one exact call, in this process: a write cut short,
// a full disk, a failed sync or rename. The user reads the exact message,
// the data set keeps the change to post again, and the files read as
// before in this program and in python3-dbfread.

#include "data/DbfFile.h"
#include "data/DbfFileLock.h"
#include "data/Failure.h"
#include "data/MdxIndex.h"
#include "data/Table.h"
#include "tests/data/DataSetTestSupport.h"
#include "tests/data/DbfTestSupport.h"
#include "tests/data/FaultFileSystem.h"
#include "tests/data/MdxTestChecks.h"
#include "tests/support/Dbfread.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

using dbf_test::FaultFileSystem;
using Op = FaultFileSystem::Op;
using State = data::DataSet::State;

const QString kTable = QStringLiteral("CZESTOTL.DBF");
const QString kIndex = QStringLiteral("CZESTOTL.MDX");

std::vector<QVariantList> frequencyRows(int count)
{
    std::vector<QVariantList> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({QStringLiteral("3-7"), 21, i, (i * 37) % 97 + 1, 1000 + i, QStringLiteral("kolor %1").arg(i)});
    return rows;
}

QString said(const char* what, const QString& file, int error)
{
    return QStringLiteral("%1: %2.\nFile: %3")
        .arg(QString::fromLatin1(what), QString::fromLocal8Bit(strerror(error)), file);
}

// The table's bytes but its date of last update, which a write taken back
// may have stamped with today's.
QByteArray withoutDate(QByteArray bytes)
{
    if (bytes.size() > 3)
        bytes.replace(1, 3, QByteArray(3, '\0'));
    return bytes;
}

QString rowsByDbfread(const QString& path)
{
    // Under Wine the peers read the build's files after the run instead.
    if (!testing_support::peersRunHere())
        return QString();
    return mdx_test::run(QStringLiteral("/usr/bin/python3"),
                         {QStringLiteral(OBW_SOURCE_DIR "/tests/data/peers/dbfread_peer.py"), path});
}

using Change = std::function<void(data::Table&)>;

void appendRow(data::Table& t)
{
    t.insert();
    t.fieldByName(QStringLiteral("EOT"))->setAsString(QStringLiteral("3-7"));
    t.fieldByName(QStringLiteral("SOT"))->setAsString(QStringLiteral("22"));
    t.fieldByName(QStringLiteral("C_OZN"))->setAsString(QStringLiteral("50"));
    t.fieldByName(QStringLiteral("KOLOR"))->setAsString(QStringLiteral("nowy"));
}

void changeKey(data::Table& t)
{
    t.first();
    t.next();
    t.edit();
    t.fieldByName(QStringLiteral("C_OZN"))->setAsString(QStringLiteral("99"));
}

struct PostCase {
    const char* name;
    Change change;
    FaultFileSystem::Fault fault;
    QString message;
    State state;
};

// The index opens as the next writer opens it and holds every record in key order.
void expectIndexAgrees(const testing_support::TempDir& dir)
{
    auto file = data::DbfFile::open(dir.file(kTable), testing_support::platformFiles());
    data::MdxIndex* index = file->productionIndex();
    ASSERT_NE(index, nullptr);
    mdx_test::expectTagAgrees(*index, mdx_test::MdxTestTable::load(dir.file(kTable)), QStringLiteral("C_OZN"));
}

} // namespace

TEST(DiskFaultInProcess, PostStruckAtOneCallFailsWithItsMessageAndLeavesTheFilesAsTheyWere)
{
    const PostCase cases[] = {
        // Records and end mark reach the table in one write: 10 bytes of it
        // get through, then the disk is full.
        {"an append whose table write is cut short", appendRow, FaultFileSystem::at(Op::Write, kTable, 1, ENOSPC, 10),
         said("Cannot write the table", kTable, ENOSPC), State::Insert},
        // The table took the record and its count; the index's page cannot.
        {"an append whose index write finds the disk full", appendRow,
         FaultFileSystem::at(Op::Write, kIndex, 1, ENOSPC), said("Cannot write the index", kIndex, ENOSPC),
         State::Insert},
        // The records must reach the disk before the count that commits them.
        {"an append whose records cannot be synced", appendRow, FaultFileSystem::at(Op::Sync, kTable, 1, EIO),
         said("Cannot write the table", kTable, EIO), State::Insert},
        // A key changed in place: the index page is cut short inside.
        {"a key change whose index page is cut short", changeKey, FaultFileSystem::at(Op::Write, kIndex, 1, EIO, 100),
         said("Cannot write the index", kIndex, EIO), State::Edit},
    };
    for (const PostCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        testing_support::writeCzestotl(dir.path(), frequencyRows(5));
        const QByteArray table = withoutDate(dir.read(kTable));
        const QString dbfread = rowsByDbfread(dir.file(kTable));

        auto fs = std::make_shared<FaultFileSystem>(c.fault);
        auto t = dataset_test::programmerFrequencies(dir.station());
        t->setFileSystem(fs);
        t->open();
        c.change(*t);
        EXPECT_EQ(dataset_test::failureOf([&] { t->post(); }), c.message);
        EXPECT_TRUE(fs->struck());
        EXPECT_EQ(t->state(), c.state);

        EXPECT_EQ(withoutDate(dir.read(kTable)).toHex(' '), table.toHex(' '));
        EXPECT_EQ(rowsByDbfread(dir.file(kTable)), dbfread);
        // Once the disk takes it, the same post goes through.
        EXPECT_NO_THROW(t->post());
        EXPECT_EQ(t->state(), State::Browse);
        t.reset();
        expectIndexAgrees(dir);
    }
}

TEST(DiskFaultInProcess, DeleteTheDiskRefusesKeepsTheRowAndFreesItsLock)
{
    testing_support::TempDir dir;
    testing_support::writeCzestotl(dir.path(), frequencyRows(5));
    const QByteArray table = withoutDate(dir.read(kTable));
    const QString dbfread = rowsByDbfread(dir.file(kTable));
    auto fs = std::make_shared<FaultFileSystem>(FaultFileSystem::at(Op::Write, kTable, 1, EIO));
    auto t = dataset_test::programmerFrequencies(dir.station());
    t->setFileSystem(fs);
    t->open();
    t->next();
    const qint64 recno = t->currentRecno();

    EXPECT_EQ(dataset_test::failureOf([&] { t->remove(); }), said("Cannot write the table", kTable, EIO));
    EXPECT_EQ(t->rowCount(), 5);
    EXPECT_EQ(withoutDate(dir.read(kTable)).toHex(' '), table.toHex(' '));
    EXPECT_EQ(rowsByDbfread(dir.file(kTable)), dbfread);
    // Another user may lock the row at once.
    int error = 0;
    const auto other = data::FileSystem::standard()->open(dir.file(kTable), data::FileSystem::Mode::ReadWrite, error);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->lock(data::DbfFileLock::recordOffset(quint32(recno)), 1, data::File::Lock::Exclusive), 0);
}

TEST(DiskFaultInProcess, IndexWhoseRenameFailsIsLeftAsItWas)
{
    testing_support::TempDir dir;
    testing_support::writeCzestotl(dir.path(), frequencyRows(5));
    const QByteArray index = dir.read(kIndex);
    const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    auto file = data::DbfFile::open(dir.file(kTable), testing_support::platformFiles());
    FaultFileSystem fs(FaultFileSystem::at(Op::Rename, kIndex, 1, EIO));

    const QString message = dataset_test::failureOf(
        [&] { data::MdxIndex::create(dir.file(kIndex), file->fields(), {QStringLiteral("C_OZN")}, {}, fs, 0xC8, {}); });
    EXPECT_EQ(message, said("Cannot write the index", kIndex, EIO));
    EXPECT_EQ(dir.read(kIndex), index);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), files) << "the new file is not left behind";
    file.reset();
    expectIndexAgrees(dir);
}

// ---- what a failure is decides what is done about it --------------------

namespace {

// The block of the first tag's root page, as the tag table and the tag's
// header name it.
qint64 rootOffset(const QByteArray& mdx)
{
    const quint32 header = qFromLittleEndian<quint32>(mdx.constData() + 544);
    const quint32 root = qFromLittleEndian<quint32>(mdx.constData() + qint64(header) * 512);
    return qint64(root) * 512;
}

enum class Spoil { Damage, Unreadable, Locked };

struct IndexCase {
    const char* name;
    Spoil spoil;
    bool rebuilt;             // repair() mends it; otherwise it fails and leaves the file
    data::Failure::Code code; // the failure's code, when it fails
    QString message;
};

} // namespace

TEST(DiskFaultInProcess, DamagedIndexIsRebuiltWhileOneThatCannotBeReadOrIsLockedIsLeftAlone)
{
    const IndexCase cases[] = {
        {"a root page whose key count is past the page", Spoil::Damage, true, data::Failure::Code::Corrupt, {}},
        {"a root page the disk cannot read", Spoil::Unreadable, false, data::Failure::Code::Io,
         said("Cannot read the index", kIndex, EIO)},
        {"an index another user holds locked", Spoil::Locked, false, data::Failure::Code::Locked,
         QStringLiteral("Index is locked by another user.\nFile: CZESTOTL.MDX")},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        testing_support::writeCzestotl(dir.path(), frequencyRows(5));
        const mdx_test::MdxTestTable records = mdx_test::MdxTestTable::load(dir.file(kTable));
        const std::vector<data::DbfField>& fields = records.fields();
        const qint64 root = rootOffset(dir.read(kIndex));
        FaultFileSystem::Fault fault;
        if (c.spoil == Spoil::Unreadable) {
            fault.matches = [root](const FaultFileSystem::Call& call) {
                return call.op == Op::Read && call.offset == root;
            };
            fault.error = EIO;
        }
        auto fs = std::make_shared<FaultFileSystem>(fault);
        auto index = data::MdxIndex::open(dir.file(kIndex), fields, fs, true, data::CodePage::windows1250());
        std::unique_ptr<data::File> other;
        if (c.spoil == Spoil::Damage) {
            QByteArray mdx = dir.read(kIndex);
            qToLittleEndian<quint32>(0x7FFFFFFF, mdx.data() + root);
            dir.write(kIndex, mdx);
        } else if (c.spoil == Spoil::Locked) {
            int error = 0;
            other = data::FileSystem::standard()->open(dir.file(kIndex), data::FileSystem::Mode::ReadWrite, error);
            ASSERT_TRUE(other);
            ASSERT_EQ(other->lock(0, 0, data::File::Lock::Exclusive), 0);
        }
        const QByteArray spoilt = dir.read(kIndex);
        if (c.rebuilt) {
            EXPECT_TRUE(index->repair(records.reader()));
            mdx_test::expectTagAgrees(*data::MdxIndex::open(dir.file(kIndex), fields, testing_support::platformFiles()),
                                      records, QStringLiteral("C_OZN"));
            continue;
        }
        try {
            index->repair(records.reader());
            ADD_FAILURE() << "repaired";
        } catch (const data::Failure& f) {
            EXPECT_EQ(f.code(), c.code);
            EXPECT_EQ(f.message(), c.message);
        }
        EXPECT_EQ(dir.read(kIndex), spoilt) << "left as it was";
    }
}

// ---- a repair that must grow the index on a nearly full disk -------------

namespace {

// The frequency table's records with `more` rows the index never saw: its
// repair writes a file larger than the one there.
mdx_test::MdxTestTable grownRecords(const QString& table, int more)
{
    mdx_test::MdxTestTable records = mdx_test::MdxTestTable::load(table);
    for (int i = 0; i < more; ++i)
        records.records().push_back(records.row(QStringLiteral("3-7"), 22, i % 99, (i * 53) % 89 + 1, 9000 + i,
                                                QStringLiteral("nowy %1").arg(i)));
    return records;
}

} // namespace

// The room comes first, then the pages: a disk with room for none of the
// new pages, or for any number of them short of all, fails the repair with
// the old index exactly as it was; room for all lets it through.
TEST(DiskFaultInProcess, RepairThatMustGrowTheIndexOnANearlyFullDiskLeavesTheOldIndexAsItWas)
{
    testing_support::TempDir dir;
    testing_support::writeCzestotl(dir.path(), frequencyRows(5));
    const mdx_test::MdxTestTable records = grownRecords(dir.file(kTable), 600);
    const std::vector<data::DbfField>& fields = records.fields();
    const QByteArray stale = dir.read(kIndex);
    const auto repairThrough = [&](const std::shared_ptr<FaultFileSystem>& fs) {
        auto index = data::MdxIndex::open(dir.file(kIndex), fields, fs, true, data::CodePage::windows1250());
        return mdx_test::failureOf([&] { index->repair(records.reader()); });
    };

    ASSERT_EQ(repairThrough(std::make_shared<FaultFileSystem>()), QString());
    const qint64 growth = dir.read(kIndex).size() - stale.size();
    ASSERT_GT(growth, stale.size()) << "the repair grows the file";

    struct Case {
        QString name;
        FaultFileSystem::Fault fault;
        QString failure; // empty: the repair goes through
    };
    std::vector<Case> cases;
    constexpr int kPage = 1024;
    for (qint64 room = 0; room < growth; room += kPage)
        cases.push_back({QStringLiteral("room for %1 of %2 bytes").arg(room).arg(growth),
                         FaultFileSystem::fullFrom(Op::Open, kIndex, 1, room),
                         said("Cannot write the index", kIndex, ENOSPC)});
    cases.push_back(
        {QStringLiteral("room for all"), FaultFileSystem::fullFrom(Op::Open, kIndex, 1, growth), QString()});
    cases.push_back({QStringLiteral("the room cannot be synced"), FaultFileSystem::at(Op::Sync, kIndex, 1, EIO),
                     said("Cannot write the index", kIndex, EIO)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        dir.write(kIndex, stale);
        const auto fs = std::make_shared<FaultFileSystem>(c.fault);
        EXPECT_EQ(repairThrough(fs), c.failure);
        EXPECT_TRUE(fs->struck());
        if (c.failure.isEmpty()) {
            mdx_test::expectTagAgrees(*data::MdxIndex::open(dir.file(kIndex), fields, testing_support::platformFiles()),
                                      records, QStringLiteral("C_OZN"));
            continue;
        }
        const QByteArray now = dir.read(kIndex);
        EXPECT_EQ(now.size(), stale.size()) << "the same size";
        EXPECT_TRUE(now == stale) << "the same bytes";
    }
}

// The program opening the table for writing goes on from the records while
// the index cannot be mended, and refuses writes until it can.
TEST(DiskFaultInProcess, TableWhoseIndexRepairFindsTheDiskFullReadsItsRecordsAndRefusesWrites)
{
    testing_support::TempDir dir;
    testing_support::writeCzestotl(dir.path(), frequencyRows(5));
    const QByteArray stale = dir.read(kIndex);
    {
        auto file = data::DbfFile::open(dir.file(kTable), testing_support::platformFiles());
        const mdx_test::MdxTestTable grown = grownRecords(dir.file(kTable), 600);
        file->appendRecords(std::vector<QByteArray>(grown.records().begin() + 5, grown.records().end()));
    }
    dir.write(kIndex, stale);
    const QByteArray table = dir.read(kTable);

    auto fs = std::make_shared<FaultFileSystem>(FaultFileSystem::fullFrom(Op::Allocate, kIndex, 1));
    auto t = dataset_test::programmerFrequencies(dir.station());
    t->setFileSystem(fs);
    t->open();
    EXPECT_EQ(t->rowCount(), 605);
    t->first();
    t->edit();
    t->fieldByName(QStringLiteral("KOLOR"))->setAsString(QStringLiteral("zmiana"));
    EXPECT_EQ(dataset_test::failureOf([&] { t->post(); }), said("Cannot write the index", kIndex, ENOSPC));
    EXPECT_TRUE(fs->struck());
    EXPECT_EQ(dir.read(kIndex), stale);
    EXPECT_EQ(dir.read(kTable), table);
}
