// The change history: the rows a change gives, the hook of a table that
// writes them after its change, under its locks, and what the user is told
// when the history cannot be written.

#include "data/DbfFile.h"
#include "data/DbfFileLock.h"
#include "data/Failure.h"
#include "data/FileSystem.h"
#include "data/Table.h"
#include "history/Author.h"
#include "history/ChangeHistory.h"
#include "history/HistoryRow.h"
#include "tests/sections/EntryTestSupport.h"
#include "tests/support/Dbfread.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <sys/stat.h>

namespace {

using data::FieldKind;
using history::ChangeHistory;
using history::HistoryRow;

// The watched table's layout: each field is a name, a type letter and a width (DL also has
// decimals), separated by semicolons, in the form DbfField::listFrom parses in open(); kKey names
// the fields whose values identify a row in the history of an insert or delete.
const char* const kLayout = "NAZWA C 10; ILE N 4; DL N 8 2; UWAGI C 20";
const QString kTable = QStringLiteral("TABELA.DBF");
const QStringList kKey = {QStringLiteral("NAZWA"), QStringLiteral("ILE")};

// The history's columns, KIEDY left out: it is the moment of the test.
const std::vector<entry_test::Column> historyColumns = {
    {"KTO", FieldKind::Text, 32},   {"HOST", FieldKind::Text, 64}, {"TABELA", FieldKind::Text, 12},
    {"REKORD", FieldKind::Float},   {"POLE", FieldKind::Text, 10}, {"BYLO", FieldKind::Text, 100},
    {"JEST", FieldKind::Text, 100},
};

// The KTO and HOST columns as rowsByDataSet joins them, each followed by '|', so an expected row
// reads who() + "TABELA|REKORD|POLE|BYLO|JEST" with KIEDY left out.
QString who()
{
    const history::Author a = history::Author::current();
    return a.user + QLatin1Char('|') + a.host + QLatin1Char('|');
}

class History : public ::testing::Test {
protected:
    // Two rows, Iz1 as record 1 and Iz2 (blank UWAGI) as record 2; the table is opened already
    // watched, and no history file exists until the first recorded change.
    void SetUp() override
    {
        testing_support::writeTable(dir.file(kTable), QString::fromLatin1(kLayout),
                                    {{QStringLiteral("Iz1"), 2, 96.5, QStringLiteral("rozjazd")},
                                     {QStringLiteral("Iz2"), 1, 104.0, QString()}});
        table = open();
    }

    std::unique_ptr<data::Table> open()
    {
        auto t = std::make_unique<data::Table>(dir.station());
        t->setTableName(kTable);
        for (const data::DbfField& f : data::DbfField::listFrom(QString::fromLatin1(kLayout)))
            t->addField(f.name, f.kind, f.kind == FieldKind::Text ? f.width : 0);
        ChangeHistory::watch(*t, kKey);
        t->open();
        return t;
    }

    QString historyPath() const { return dir.file(QStringLiteral("HISTORIA.DBF")); }
    // An empty list when HISTORIA.DBF is absent, so a comparison with an expected list fails on
    // content rather than on reading a missing file.
    QStringList recorded() const
    {
        return QFile::exists(historyPath()) ? entry_test::rowsByDataSet(historyPath(), historyColumns) : QStringList();
    }
    QStringList rowsOfTable() const
    {
        return entry_test::rowsByDataSet(dir.file(kTable),
                                         {{"NAZWA", FieldKind::Text, 10},
                                          {"ILE", FieldKind::SmallInt},
                                          {"DL", FieldKind::Float},
                                          {"UWAGI", FieldKind::Text, 20}});
    }
    // Leaves the table editing record 1 with one field set; the caller posts or cancels.
    void editFirst(const QString& field, const QVariant& value)
    {
        table->first();
        table->edit();
        table->fieldByName(field)->setValue(value);
    }

    testing_support::TempDir dir;
    std::unique_ptr<data::Table> table;
};

// REKORD is given 4 and the expected head shows 5, so HistoryRow::of writes the record number one
// above the value it receives.
TEST(HistoryRows, OnePerChangedFieldOfAnEditOneWithTheKeyOfAnInsertOrDelete)
{
    testing_support::TempDir dir;
    testing_support::writeTable(dir.file(kTable), QString::fromLatin1(kLayout), {});
    const auto file = data::DbfFile::open(dir.file(kTable), testing_support::platformFiles());
    QByteArray was = file->blankRecord();
    file->setValue(was, 0, QStringLiteral("Iz1"));
    file->setValue(was, 1, 2);
    file->setValue(was, 2, 96.5);
    // now differs from was in ILE (2 to 3) and DL (96.5 to blank); NAZWA and UWAGI stay equal and
    // give no rows.
    QByteArray now = was;
    file->setValue(now, 1, 3);
    file->setValue(now, 2, QVariant());
    const history::Author author{QStringLiteral("jan"), QStringLiteral("stacja1")};
    // QTimeZone(3600) is a fixed offset of one hour, so the moment prints as
    // 2025-03-01T10:15:00+01:00 in the head below.
    const QDateTime when(QDate(2025, 3, 1), QTime(10, 15), QTimeZone(3600));
    using Kind = data::Table::Change::Kind;
    const auto rows = [&](Kind kind, const QByteArray& before, const QByteArray& after) {
        QStringList out;
        for (const HistoryRow& r : HistoryRow::of({kind, *file, 4, before, after}, kKey, author, when))
            out << QStringList{r.when, r.user, r.host, r.table, QString::number(r.record), r.field, r.before, r.after}
                       .join(QLatin1Char('|'));
        return out;
    };
    const QString head = QStringLiteral("2025-03-01T10:15:00+01:00|jan|stacja1|TABELA.DBF|5|");
    // Edit rows follow the layout's field order (ILE before DL); BYLO uses Field::displayText for
    // the number, and a cleared value gives an empty JEST.
    EXPECT_EQ(rows(Kind::Edit, was, now),
              QStringList({head + QStringLiteral("ILE|2|3"),
                           head + QStringLiteral("DL|") + data::Field::displayText(FieldKind::Float, 96.5)
                               + QStringLiteral("|")}));
    // An edit that changes nothing gives no row at all.
    EXPECT_EQ(rows(Kind::Edit, was, was), QStringList());
    // An insert gives one "(dodano)" row whose JEST lists the key fields of the new record; a
    // delete gives one "(usunięto)" row with the key of the old record in BYLO.
    EXPECT_EQ(rows(Kind::Insert, {}, now), QStringList{head + QStringLiteral("(dodano)||NAZWA „Iz1”, ILE „3”")});
    EXPECT_EQ(rows(Kind::Delete, was, {}), QStringList{head + QStringLiteral("(usunięto)|NAZWA „Iz1”, ILE „2”|")});
}

// The key values read back from a row as it was written; a quote inside a
// value does not cut it short.
TEST(HistoryRows, GiveBackTheKindAndTheKeyValuesTheyRecord)
{
    struct Case {
        const char* name;
        HistoryRow row;
        HistoryRow::Kind kind;
        std::vector<std::pair<QString, QString>> key;
    };
    const auto row = [](const char* field, const char* before, const char* after) {
        return HistoryRow{
            {}, {}, {}, {}, 1, QString::fromUtf8(field), QString::fromUtf8(before), QString::fromUtf8(after)};
    };
    using K = HistoryRow::Kind;
    // "quotes inside" keeps „tak”, nie as one value although it holds both quote marks and a
    // comma-space, the separator between key entries.
    const Case cases[] = {
        {"edit", row("ODCINEK", "A", "B"), K::Edit, {}},
        {"insert", row("(dodano)", "", "ODCINEK „ITR”"), K::Insert, {{"ODCINEK", "ITR"}}},
        {"delete",
         row("(usunięto)", "SOT „21”, R „N”, EOT „3-7”", ""),
         K::Delete,
         {{"SOT", "21"}, {"R", "N"}, {"EOT", "3-7"}}},
        {"blank value", row("(dodano)", "", "ODCINEK „”"), K::Insert, {{"ODCINEK", ""}}},
        {"quotes inside",
         row("(usunięto)", "UWAGI „„tak”, nie”, ILE „2”", ""),
         K::Delete,
         {{"UWAGI", "„tak”, nie"}, {"ILE", "2"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.row.kind(), c.kind) << c.name;
        EXPECT_EQ(c.row.keyValues(), c.key) << c.name;
        // An edit row carries no key, so keyText is checked only on insert and delete rows, where
        // rebuilding the text from the parsed pairs must reproduce the stored text exactly.
        if (c.kind != K::Edit) {
            EXPECT_EQ(HistoryRow::keyText(c.key), c.kind == K::Insert ? c.row.after : c.row.before) << c.name;
        }
    }
}

TEST_F(History, PostsInsertsAndDeletesAreRecordedAsTheWindowsShowThem)
{
    EXPECT_FALSE(QFile::exists(historyPath())) << "made by the first change";
    // One post that changes UWAGI and then ILE gives two rows, ILE first: the order is the
    // layout's, not the order of setting.
    editFirst(QStringLiteral("UWAGI"), QStringLiteral("Zażółć gęślą"));
    table->fieldByName(QStringLiteral("ILE"))->setValue(3);
    table->post();
    // ILE is left unset, so the insert's key shows ILE „” and the new row is record 3.
    table->insert();
    table->fieldByName(QStringLiteral("NAZWA"))->setValue(QStringLiteral("Iz3"));
    table->post();
    // Moves to record 2, Iz2, so the delete records Iz2's key with ILE 1.
    table->first();
    table->next();
    table->remove();

    const QString w = who();
    EXPECT_EQ(recorded(),
              QStringList({
                  w + QStringLiteral("TABELA.DBF|1|ILE|2|3"),
                  w + QStringLiteral("TABELA.DBF|1|UWAGI|rozjazd|Zażółć gęślą"),
                  w + QStringLiteral("TABELA.DBF|3|(dodano)||NAZWA „Iz3”, ILE „”"),
                  w + QStringLiteral("TABELA.DBF|2|(usunięto)|NAZWA „Iz2”, ILE „1”|"),
              }));
    // Runs only where the peer tools exist: an independent dBase reader must see the same rows.
    if (testing_support::peersRunHere()) {
        EXPECT_EQ(entry_test::rowsByDbfread(historyPath(), historyColumns), recorded()) << "read by python3-dbfread";
    }

    const auto file = data::DbfFile::open(historyPath(), testing_support::platformFiles());
    EXPECT_EQ(file->languageDriver(), 0xC8);
    QStringList layout;
    // Each field as name, type letter and width; KIEDY is a 25-character text column holding the
    // timestamp.
    for (const data::DbfField& f : file->fields())
        layout << QStringLiteral("%1 %2 %3").arg(f.name, QString(QLatin1Char(f.type))).arg(f.width);
    EXPECT_EQ(layout,
              QStringList({"KIEDY C 25", "KTO C 32", "HOST C 64", "TABELA C 12", "REKORD N 10", "POLE C 10",
                           "BYLO C 100", "JEST C 100"}));
    QVariant when;
    data::DbfFile::Scanner scan(*file);
    // Field 0 of the first record is KIEDY of the first change.
    file->valueInto(scan.next(), 0, when, 0);
    const QDateTime at = QDateTime::fromString(when.toString(), Qt::ISODate);
    EXPECT_TRUE(at.isValid()) << when.toString().toStdString();
    // Within two minutes of now, which tolerates a slow run but catches a fixed or wrong time.
    EXPECT_LT(qAbs(at.secsTo(QDateTime::currentDateTime())), 120);
    // Requires an explicit offset or Z at the end, so the moment is not ambiguous across time
    // zones.
    EXPECT_TRUE(when.toString().contains(QRegularExpression(QStringLiteral("([+-]\\d\\d:\\d\\d|Z)$"))));
}

TEST_F(History, CancelledOrRefusedChangesRecordNothing)
{
    // Both a cancelled edit and a cancelled insert must leave the history file uncreated.
    editFirst(QStringLiteral("UWAGI"), QStringLiteral("porzucone"));
    table->cancel();
    table->insert();
    table->fieldByName(QStringLiteral("NAZWA"))->setValue(QStringLiteral("nowy"));
    table->cancel();
    EXPECT_FALSE(QFile::exists(historyPath()));

    // Another user changes the row while this edit has let its lock go: the
    // other change is recorded, the refused post is not.
    editFirst(QStringLiteral("UWAGI"), QStringLiteral("moje"));
    // Without this release the second table could not lock record 1 to edit it.
    table->releaseRecordLock();
    const auto other = open();
    other->first();
    other->edit();
    other->fieldByName(QStringLiteral("UWAGI"))->setValue(QStringLiteral("cudze"));
    other->post();
    EXPECT_THROW(table->post(), data::Failure);
    table->cancel();
    // Only the other user's change is present, with rozjazd as its BYLO; the refused post added
    // nothing.
    EXPECT_EQ(recorded(), QStringList({who() + QStringLiteral("TABELA.DBF|1|UWAGI|rozjazd|cudze")}));

    // A read-only data set refuses before anything is written.
    auto readOnly = std::make_unique<data::Table>(dir.station());
    readOnly->setTableName(kTable);
    readOnly->setReadOnly(true);
    ChangeHistory::watch(*readOnly, kKey);
    readOnly->open();
    // Edit throws on a read-only table, so the history still holds the single row from above.
    EXPECT_THROW(readOnly->edit(), data::Failure);
    EXPECT_EQ(recorded().size(), 1);
}

// The hook runs while the change's lock is still held: another user's lock
// on the row (edit, delete) or on the header (insert) is refused then.
TEST_F(History, IsWrittenUnderTheLocksOfTheChange)
{
    QStringList heldDuring;
    int error = 0;
    // A second handle on the table file, opened apart from the Table, probes whether the change's
    // lock is held while the hook runs.
    const std::unique_ptr<data::File> other =
        data::FileSystem::standard()->open(dir.file(kTable), data::FileSystem::Mode::ReadWrite, error);
    ASSERT_TRUE(other);
    table->setChangeHook([&](const data::Table::Change& c) {
        // An insert holds the header lock; an edit or delete holds the lock of its record.
        const qint64 offset = c.kind == data::Table::Change::Kind::Insert ? data::DbfFileLock::kHeaderOffset
                                                                          : data::DbfFileLock::recordOffset(c.recno);
        // If the exclusive lock is granted, it is released at once so the table's own unlock and
        // later changes are not blocked.
        const bool free = data::DbfFileLock::setLock(*other, offset, data::File::Lock::Exclusive, kTable);
        if (free)
            data::DbfFileLock::setLock(*other, offset, data::File::Lock::Unlock, kTable);
        heldDuring << (free ? QStringLiteral("free") : QStringLiteral("held"));
    });
    editFirst(QStringLiteral("UWAGI"), QStringLiteral("x"));
    table->post();
    table->insert();
    table->post();
    // Deletes the row just inserted, the current record after the insert's post.
    table->remove();
    // One "held" per post and remove: all three hooks ran while the change's own lock was still
    // taken.
    EXPECT_EQ(heldDuring, QStringList({QStringLiteral("held"), QStringLiteral("held"), QStringLiteral("held")}));
}

// The data comes first: the change stays, and the user is told plainly
// that its history is missing.
TEST_F(History, ThatCannotBeWrittenLeavesTheChangeAndSaysSo)
{
    // A folder named HISTORIA.DBF makes the history impossible to open or create, while the table
    // itself stays writable.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("HISTORIA.DBF")));
    const QString said = QStringLiteral("Zmiana w tabeli TABELA.DBF została zapisana, ale nie udało się jej zapisać w "
                                        "historii zmian HISTORIA.DBF:\n");
    // Gives the failure's message, or an empty string when the call did not throw.
    const auto failureOf = [](const std::function<void()>& change) {
        try {
            change();
        } catch (const data::Failure& f) {
            return f.message();
        }
        return QString();
    };

    editFirst(QStringLiteral("ILE"), 7);
    EXPECT_TRUE(failureOf([&] { table->post(); }).startsWith(said));
    // Browse and not modified: the post finished and its data was kept although the history write
    // failed.
    EXPECT_EQ(table->state(), data::DataSet::State::Browse);
    EXPECT_FALSE(table->isModified());

    table->insert();
    table->fieldByName(QStringLiteral("NAZWA"))->setValue(QStringLiteral("Iz3"));
    EXPECT_TRUE(failureOf([&] { table->post(); }).startsWith(said));
    EXPECT_EQ(table->state(), data::DataSet::State::Browse);

    table->first();
    table->next();
    // The delete of Iz2 also goes through, as the table's contents below show.
    EXPECT_TRUE(failureOf([&] { table->remove(); }).startsWith(said));

    // Iz1 carries the edited ILE 7, Iz2 is gone, and Iz3 has only its name set.
    EXPECT_EQ(rowsOfTable(), QStringList({QStringLiteral("Iz1|7|96.5|rozjazd"), QStringLiteral("Iz3|||")}));

    // Once the history can be written again, the next change is recorded.
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("HISTORIA.DBF")));
    editFirst(QStringLiteral("ILE"), 8);
    table->post();
    // A single row: none of the three changes made while the history was unwritable is written
    // later.
    EXPECT_EQ(recorded(), QStringList({who() + QStringLiteral("TABELA.DBF|1|ILE|7|8")}));
}

// A folder or a named pipe where the history should be: the change stays,
// and the message says what is there instead of a file, at once.
TEST_F(History, ThatIsNoFileSaysWhatIsThereAndTheChangeStays)
{
    // %1 is filled with the kind's name, so each kind expects its own message, complete and exact.
    const QString said = QStringLiteral("Zmiana w tabeli TABELA.DBF została zapisana, ale nie udało się jej zapisać w "
                                        "historii zmian HISTORIA.DBF:\nCannot open the table: it is %1, not a file.\n"
                                        "File: HISTORIA.DBF");
    const std::pair<const char*, std::function<void()>> kinds[] = {
        {"a folder", [&] { ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("HISTORIA.DBF"))); }},
        {"a named pipe", [&] { ASSERT_TRUE(testing_support::makeNamedPipe(historyPath())); }},
    };
    int value = 7;
    // make() runs inside the loop body, so each kind is set up only after the previous one has
    // been removed.
    for (const auto& [what, make] : kinds) {
        SCOPED_TRACE(what);
        make();
        editFirst(QStringLiteral("ILE"), value);
        QString failure;
        try {
            table->post();
        } catch (const data::Failure& f) {
            failure = f.message();
        }
        EXPECT_EQ(failure, said.arg(QString::fromLatin1(what)));
        EXPECT_EQ(table->state(), data::DataSet::State::Browse);
        EXPECT_EQ(rowsOfTable().value(0), QStringLiteral("Iz1|%1|96.5|rozjazd").arg(value));
        // QFile::remove takes away the named pipe and rmdir the folder; either must succeed before
        // the next kind.
        ASSERT_TRUE(QFile::remove(historyPath()) || QDir(dir.path()).rmdir(QStringLiteral("HISTORIA.DBF")));
        ++value;
    }
}

TEST_F(History, OfAnotherLayoutIsNotWrittenInto)
{
    // A history file that exists but has only KIEDY and CO, so KTO cannot be found.
    testing_support::writeTable(historyPath(), QStringLiteral("KIEDY C 25; CO C 50"), {});
    const QByteArray before = dir.read(QStringLiteral("HISTORIA.DBF"));
    editFirst(QStringLiteral("ILE"), 7);
    try {
        table->post();
        FAIL() << "the post gave no failure";
    } catch (const data::Failure& f) {
        EXPECT_TRUE(f.message().endsWith(QStringLiteral("Field 'KTO' not found\nFile: HISTORIA.DBF")))
            << f.message().toStdString();
    }
    // The foreign file's bytes are unchanged: nothing was appended before the missing field was
    // noticed.
    EXPECT_EQ(dir.read(QStringLiteral("HISTORIA.DBF")), before);
    // The table's change is still kept despite the failure.
    EXPECT_EQ(rowsOfTable().front(), QStringLiteral("Iz1|7|96.5|rozjazd"));
}

} // namespace
