// data::Table over one table file: open and close, ReadOnly, movement with
// its begin and end states, editing and its refusals, typed text, and what
// other data sets over the same file see.

#include "data/DataSource.h"
#include "data/DbfFile.h"
#include "data/Failure.h"
#include "tests/data/DataSetTestSupport.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using data::FieldKind;
using State = data::DataSet::State;
using dataset_test::failureOf;

const QString kList = QStringLiteral("LISTA.DBF");

// Six records A to F; `deleted` lists those marked deleted.
void writeList(const testing_support::TempDir& dir, const std::vector<int>& deleted)
{
    // Each of the six rows holds its letter, its 1-based position and its 0-based position plus a
    // half, so 'C' becomes {"C", 3, 2.5}. E is stored with one decimal, which is why a typed 7.34
    // reads back as 7.3 further down.
    std::vector<QVariantList> rows;
    for (char c = 'A'; c <= 'F'; ++c)
        rows.push_back({QString(QLatin1Char(c)), int(c - 'A' + 1), (c - 'A') + 0.5});
    testing_support::writeTable(dir.file(kList), QStringLiteral("NAZWA C 10; IL N 2; E N 8 1"), rows);
    // Deletion marks go straight onto the file rather than through a Table. Record numbers are
    // 0-based, so {0, 2, 5} marks A, C and F and leaves B, D and E live.
    const auto file = data::DbfFile::open(dir.file(kList), testing_support::platformFiles());
    for (int r : deleted)
        file->deleteRecord(quint32(r));
}

// The default name is lower case while kList is upper case, and several tests open both against
// one folder and expect them to share one file. The fields follow the file's column order, and the
// table is returned closed so each test chooses when to open it.
std::unique_ptr<data::Table> listTable(data::Station& station, const QString& name = QStringLiteral("lista.dbf"))
{
    auto t = std::make_unique<data::Table>(station);
    t->setTableName(name);
    t->addField(QStringLiteral("NAZWA"), FieldKind::Text, 10);
    t->addField(QStringLiteral("IL"), FieldKind::SmallInt);
    t->addField(QStringLiteral("E"), FieldKind::Float);
    return t;
}

// This is the current row's NAZWA. The tests expect an empty string when the table is closed or
// has no live row.
QString name(const data::Table& t)
{
    return t.fieldByName(QStringLiteral("NAZWA"))->asString();
}

// Records as stored, deleted ones marked with '*'.
QStringList stored(const testing_support::TempDir& dir)
{
    // This reads the raw records, deleted ones included, so a test can see what a post, cancel or
    // delete really left on disk. Only columns 0 and 1 (NAZWA and IL) go into each line, giving
    // "*A 1" for a deleted record 0.
    const auto file = data::DbfFile::open(dir.file(kList), testing_support::platformFiles());
    QStringList out;
    QByteArray record;
    for (quint32 r = 0; r < file->recordCount(); ++r) {
        file->readRecord(r, record);
        QString row = data::DbfFile::isDeleted(record.constData()) ? QStringLiteral("*") : QString();
        row += file->value(record.constData(), 0, r).toString() + QLatin1Char(' ')
            + file->value(record.constData(), 1, r).toString();
        out << row;
    }
    return out;
}

// ---- movement ----------------------------------------------------------

struct Step {
    // An unrecognised move calls nothing, so that step only checks the state left by the step
    // before.
    const char* move; // open, first, prior, next, last
    const char* at;   // the current row's name, "" for none
    bool bof;
    bool eof;
};

// The steps run in order on one table, and each step's expectations depend on where the previous
// steps left it.
struct MoveCase {
    const char* label;
    std::vector<int> deleted;
    std::vector<Step> steps;
};

// gtest prints the label instead of dumping the struct's bytes when a case fails.
void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.label;
}

// Every parameter gets its own TempDir, so no case sees a file left by another.
class Movement : public ::testing::TestWithParam<MoveCase> {
protected:
    testing_support::TempDir dir;
};

TEST_P(Movement, BeginAndEndAsTheNavigatorNeedsThem)
{
    writeList(dir, GetParam().deleted);
    auto t = listTable(dir.station());
    int n = 0;
    for (const Step& s : GetParam().steps) {
        // The trace numbers each step, so a failure points at the move that broke the expectation.
        SCOPED_TRACE("step " + std::to_string(++n) + ": " + s.move);
        const std::string move = s.move;
        if (move == "open")
            t->open();
        else if (move == "first")
            t->first();
        else if (move == "prior")
            t->prior();
        else if (move == "next")
            t->next();
        else if (move == "last")
            t->last();
        // Name, bof and eof are checked after every move, including moves that cannot go further.
        EXPECT_EQ(name(*t), QString::fromLatin1(s.at));
        EXPECT_EQ(t->bof(), s.bof);
        EXPECT_EQ(t->eof(), s.eof);
    }
}

// A move past either end keeps the end row current and only raises its flag. Prior from an eof on
// E goes to D, not E. Open and first raise bof, and last raises eof. With no live row both flags
// stay up and the name stays empty. The test names come from the labels.
INSTANTIATE_TEST_SUITE_P(Tables, Movement,
                         ::testing::Values(
                             // Live rows B, D, E: deleted ones at the start, inside and at the end.
                             MoveCase{"three_rows",
                                      {0, 2, 5},
                                      {{"open", "B", true, false},
                                       {"prior", "B", true, false},
                                       {"next", "D", false, false},
                                       {"next", "E", false, false},
                                       {"next", "E", false, true},
                                       {"next", "E", false, true},
                                       {"prior", "D", false, false},
                                       {"prior", "B", false, false},
                                       {"prior", "B", true, false},
                                       {"last", "E", false, true},
                                       {"prior", "D", false, false},
                                       {"first", "B", true, false}}},
                             MoveCase{"one_row",
                                      {0, 1, 2, 4, 5},
                                      {{"open", "D", true, false},
                                       {"next", "D", false, true},
                                       {"prior", "D", true, false},
                                       {"last", "D", false, true},
                                       {"first", "D", true, false}}},
                             MoveCase{"no_row",
                                      {0, 1, 2, 3, 4, 5},
                                      {{"open", "", true, true},
                                       {"next", "", true, true},
                                       {"prior", "", true, true},
                                       {"last", "", true, true},
                                       {"first", "", true, true}}}),
                         [](const auto& info) { return std::string(info.param.label); });

class TableTest : public ::testing::Test {
protected:
    // Every TableTest starts from A to F with A, C and F deleted. A test needing another layout
    // rewrites the list itself.
    void SetUp() override { writeList(dir, {0, 2, 5}); } // live: B, D, E
    testing_support::TempDir dir;
};

TEST_F(TableTest, RowsOfAGridSkipDeletedRecords)
{
    auto t = listTable(dir.station());
    t->open();
    // rowCount counts only live rows, so it is 3 here, not 6.
    EXPECT_EQ(t->rowCount(), 3);
    EXPECT_EQ(t->currentRow(), 0);
    const data::Field* nazwa = t->fieldByName(QStringLiteral("NAZWA"));
    // valueAt reads row 2 (E) without moving the current row off B.
    EXPECT_EQ(t->valueAt(2, nazwa).toString(), QStringLiteral("E"));
    EXPECT_EQ(name(*t), QStringLiteral("B")); // reading a row does not move
    t->moveToRow(1);
    EXPECT_EQ(name(*t), QStringLiteral("D"));
    EXPECT_EQ(t->currentRow(), 1);
    // currentRecno is the 0-based record number in the file: row 1 is D, which is record 3 of A to
    // F.
    EXPECT_EQ(t->currentRecno(), 3);
}

TEST_F(TableTest, OpenTwiceKeepsTheCurrentRowAndCloseLeavesNone)
{
    auto t = listTable(dir.station());
    t->open();
    t->last();
    // Opening an already open table leaves it where it was, on E.
    t->open();
    EXPECT_EQ(name(*t), QStringLiteral("E"));
    t->close();
    EXPECT_FALSE(t->isActive());
    EXPECT_TRUE(t->isEmpty());
    EXPECT_EQ(t->rowCount(), 0);
    EXPECT_EQ(name(*t), QString());
    t->open();
    // After close and reopen the table starts again at the first live row.
    EXPECT_EQ(name(*t), QStringLiteral("B"));
}

TEST_F(TableTest, MovingSeesRowsAppendedByAnotherDataSet)
{
    auto reader = listTable(dir.station());
    reader->open();
    reader->last();
    // The writer names the file in upper case, yet it reaches the same records as the reader.
    auto writer = listTable(dir.station(), QStringLiteral("LISTA.DBF"));
    writer->open();
    writer->insert();
    writer->fieldByName(QStringLiteral("NAZWA"))->setAsString(QStringLiteral("G"));
    writer->post();
    // The reader sat on E, the last row, before G was appended. Next reaches G instead of
    // reporting eof, so movement sees rows added after the reader opened.
    reader->next();
    EXPECT_EQ(name(*reader), QStringLiteral("G"));
    EXPECT_FALSE(reader->eof());
}

TEST_F(TableTest, ReadOnlyChangesOnlyWhileClosed)
{
    auto t = listTable(dir.station());
    t->open();
    EXPECT_TRUE(t->canModify());
    // Changing ReadOnly while open throws, and the flag and the open state stay as they were.
    EXPECT_EQ(failureOf([&] { t->setReadOnly(true); }),
              QStringLiteral("Cannot perform this operation on an open dataset"));
    EXPECT_FALSE(t->readOnly());
    EXPECT_TRUE(t->isActive());

    // The callers close, switch and reopen.
    t->close();
    // Switching is allowed only between close and open.
    t->setReadOnly(true);
    t->open();
    EXPECT_FALSE(t->canModify());
    EXPECT_EQ(failureOf([&] { t->setReadOnly(false); }),
              QStringLiteral("Cannot perform this operation on an open dataset"));
    EXPECT_TRUE(t->readOnly());
    t->close();
    t->setReadOnly(false);
    t->open();
    EXPECT_TRUE(t->canModify());
}

TEST_F(TableTest, ReadOnlyRefusesEveryChangeButRefresh)
{
    testing_support::writeOdcinki(dir.path(),
                                  {testing_support::section(QStringLiteral("ITA"), QStringLiteral("21"), 21, 5)});
    const QByteArray before = dir.read(QStringLiteral("ODCINKI.DBF"));
    // The table this helper builds refuses changes as a read-only data set, as the loop below
    // shows.
    auto t = dataset_test::sectionEntryTable(dir.station());
    t->open();
    const std::pair<const char*, std::function<void()>> refused[] = {
        {"edit", [&] { t->edit(); }},
        {"insert", [&] { t->insert(); }},
        {"delete", [&] { t->remove(); }},
        {"typing", [&] { t->fieldByName(QStringLiteral("UWAGI"))->setAsString(QStringLiteral("x")); }},
    };
    // Each refusal must leave the state at Browse. Typing into a field is refused as well, even
    // though no edit was started.
    for (const auto& [what, action] : refused) {
        SCOPED_TRACE(what);
        EXPECT_EQ(failureOf(action), QStringLiteral("Cannot modify a read-only dataset"));
        EXPECT_EQ(t->state(), State::Browse);
    }
    // Refresh is the one call allowed, and the file's bytes must be identical afterwards.
    t->refresh();
    EXPECT_EQ(t->fieldByName(QStringLiteral("ODCINEK"))->asString(), QStringLiteral("ITA"));
    EXPECT_EQ(dir.read(QStringLiteral("ODCINKI.DBF")), before);
}

TEST_F(TableTest, EditAndPostWriteTheRowForEveryReader)
{
    auto t = listTable(dir.station());
    t->open();
    t->next();
    t->edit();
    EXPECT_EQ(t->state(), State::Edit);
    t->fieldByName(QStringLiteral("NAZWA"))->setAsString(QStringLiteral("Dąb"));
    // "42" fits IL's two-digit column.
    t->fieldByName(QStringLiteral("IL"))->setAsString(QStringLiteral("42"));
    t->fieldByName(QStringLiteral("E"))->setAsString(QStringLiteral("7.34"));
    EXPECT_TRUE(t->isModified());
    t->post();
    EXPECT_EQ(t->state(), State::Browse);
    EXPECT_EQ(name(*t), QStringLiteral("Dąb"));
    // Only record 3 (D) changes. Deleted records keep their marks and their old contents.
    EXPECT_EQ(stored(dir),
              (QStringList{QStringLiteral("*A 1"), QStringLiteral("B 2"), QStringLiteral("*C 3"),
                           QStringLiteral("Dąb 42"), QStringLiteral("E 5"), QStringLiteral("*F 6")}));
    // The post must leave the header's language driver byte at the value checked here.
    EXPECT_EQ(data::DbfFile::open(dir.file(kList), testing_support::platformFiles())->languageDriver(), 0xC8);
    // 7.34 goes into a column with one decimal, so the value read back after the post is 7.3.
    EXPECT_DOUBLE_EQ(t->fieldByName(QStringLiteral("E"))->value().toDouble(), 7.3); // one decimal in the file
}

TEST_F(TableTest, CancelAndCloseDropTheChanges)
{
    const QStringList before = stored(dir);
    auto t = listTable(dir.station());
    t->open();
    t->edit();
    t->fieldByName(QStringLiteral("NAZWA"))->setAsString(QStringLiteral("X"));
    EXPECT_EQ(name(*t), QStringLiteral("X"));
    // Cancel puts back the row as it was read, B.
    t->cancel();
    EXPECT_EQ(t->state(), State::Browse);
    EXPECT_EQ(name(*t), QStringLiteral("B"));

    t->edit();
    t->fieldByName(QStringLiteral("NAZWA"))->setAsString(QStringLiteral("Y"));
    // Closing during an edit drops the change rather than posting it, so the file matches its
    // state before.
    t->close();
    EXPECT_EQ(stored(dir), before);
    t->open();
    EXPECT_EQ(name(*t), QStringLiteral("B"));
}

TEST_F(TableTest, MovingPostsAChangedRow)
{
    auto t = listTable(dir.station());
    t->open();
    t->edit();
    t->fieldByName(QStringLiteral("IL"))->setAsString(QStringLiteral("20"));
    // A move during an edit posts the pending change first and lands in Browse. Record 1 (B) is
    // the one rewritten.
    t->next();
    EXPECT_EQ(t->state(), State::Browse);
    EXPECT_EQ(stored(dir).at(1), QStringLiteral("B 20"));
}

TEST_F(TableTest, InsertAndPostAppendARow)
{
    auto t = listTable(dir.station());
    t->open();
    t->next();
    t->insert();
    EXPECT_EQ(t->state(), State::Insert);
    // The new row starts blank, with IL reading 0.
    EXPECT_EQ(name(*t), QString());
    EXPECT_EQ(t->fieldByName(QStringLiteral("IL"))->asInteger(), 0);
    // rowCount already includes the row being inserted.
    EXPECT_EQ(t->rowCount(), 4);
    t->fieldByName(QStringLiteral("NAZWA"))->setAsString(QStringLiteral("Żuraw"));
    t->fieldByName(QStringLiteral("IL"))->setAsString(QStringLiteral("9"));
    t->post();
    EXPECT_EQ(name(*t), QStringLiteral("Żuraw"));
    EXPECT_EQ(t->rowCount(), 4);
    // Although the insert started on D (row 1), the posted row is appended at the end. It becomes
    // row 3 and record 6, giving 7 stored records.
    EXPECT_EQ(t->currentRow(), 3);
    EXPECT_EQ(stored(dir).last(), QStringLiteral("Żuraw 9"));
    EXPECT_EQ(stored(dir).size(), 7);
}

TEST_F(TableTest, CancelledInsertReturnsToTheRowBefore)
{
    const QStringList before = stored(dir);
    auto t = listTable(dir.station());
    t->open();
    t->next();
    t->insert();
    t->fieldByName(QStringLiteral("NAZWA"))->setAsString(QStringLiteral("G"));
    t->cancel();
    // Cancelling an insert returns to the row current before it, D, and the count goes back to 3.
    EXPECT_EQ(name(*t), QStringLiteral("D"));
    EXPECT_EQ(t->rowCount(), 3);
    EXPECT_EQ(stored(dir), before);
}

TEST_F(TableTest, EditOnAnEmptyTableInserts)
{
    writeList(dir, {0, 1, 2, 3, 4, 5});
    auto t = listTable(dir.station());
    t->open();
    // With no live row, edit switches to Insert instead.
    t->edit();
    EXPECT_EQ(t->state(), State::Insert);
}

TEST_F(TableTest, DeleteMarksTheRecordAndMovesOn)
{
    auto t = listTable(dir.station());
    t->open();
    t->next();
    t->remove(); // D
    EXPECT_EQ(name(*t), QStringLiteral("E"));
    EXPECT_EQ(t->rowCount(), 2);
    // Removing the last row makes the row before it current instead of leaving the table at eof.
    t->remove(); // E, the last: the one before becomes current
    EXPECT_EQ(name(*t), QStringLiteral("B"));
    t->remove();
    EXPECT_TRUE(t->isEmpty());
    EXPECT_TRUE(t->bof());
    EXPECT_TRUE(t->eof());
    // A remove with no live row throws rather than doing nothing.
    EXPECT_EQ(failureOf([&] { t->remove(); }), QStringLiteral("Cannot perform this operation on an empty dataset"));
    // Deletion only marks records: all six remain stored, each with its '*'.
    EXPECT_EQ(stored(dir),
              (QStringList{QStringLiteral("*A 1"), QStringLiteral("*B 2"), QStringLiteral("*C 3"),
                           QStringLiteral("*D 4"), QStringLiteral("*E 5"), QStringLiteral("*F 6")}));
}

TEST_F(TableTest, ChangeThroughOneDataSetIsSeenByAnother)
{
    auto entry = listTable(dir.station(), QStringLiteral("lista.dbf"));
    auto review = listTable(dir.station(), QStringLiteral("LISTA.DBF"));
    entry->open();
    review->open();
    review->last();
    entry->last();
    entry->edit();
    entry->fieldByName(QStringLiteral("NAZWA"))->setAsString(QStringLiteral("Ela"));
    // The entry table renames E to Ela and then deletes B, while review has already read the rows.
    entry->post();
    entry->first();
    entry->remove();

    review->first();
    // Without a refresh, review's first already skips the B that entry deleted.
    EXPECT_EQ(name(*review), QStringLiteral("D"));
    review->last();
    EXPECT_EQ(name(*review), QStringLiteral("Ela"));
    review->refresh();
    // The row count is checked only after a refresh: B deleted leaves D and Ela.
    EXPECT_EQ(review->rowCount(), 2);
}

TEST_F(TableTest, RefreshReadsTheRowsAgainAndKeepsTheCurrentOne)
{
    auto t = listTable(dir.station());
    t->open();
    t->next();
    ASSERT_EQ(t->rowCount(), 3);
    auto other = listTable(dir.station());
    other->open();
    other->next();
    other->edit();
    other->fieldByName(QStringLiteral("IL"))->setAsString(QStringLiteral("44"));
    other->post();
    other->insert();
    other->fieldByName(QStringLiteral("NAZWA"))->setAsString(QStringLiteral("H"));
    other->post();

    // Refresh rereads the rows but stays on D. It picks up both D's new IL of 44 and the appended
    // H.
    t->refresh();
    EXPECT_EQ(name(*t), QStringLiteral("D"));
    EXPECT_EQ(t->fieldByName(QStringLiteral("IL"))->asInteger(), 44);
    EXPECT_EQ(t->rowCount(), 4);
}

TEST_F(TableTest, EditStartsFromWhatIsOnDiskNow)
{
    auto first = listTable(dir.station());
    auto second = listTable(dir.station());
    first->open();
    second->open();
    second->edit();
    second->fieldByName(QStringLiteral("IL"))->setAsString(QStringLiteral("12"));
    second->post();
    // Edit rereads the current record from disk, so the second table's IL of 12 is not overwritten
    // by first's older copy.
    first->edit(); // its row was read before the other's post
    EXPECT_EQ(first->fieldByName(QStringLiteral("IL"))->asInteger(), 12);
    first->fieldByName(QStringLiteral("NAZWA"))->setAsString(QStringLiteral("Bb"));
    first->post();
    // Both changes end up in record 1: the name from first and the IL from second.
    EXPECT_EQ(stored(dir).at(1), QStringLiteral("Bb 12"));
}

// ---- typed text --------------------------------------------------------

struct TypedCase {
    const char* label;
    const char* field;
    const char* text;
    // An empty message means the text must be accepted and posted. Otherwise setAsString must
    // throw exactly this message.
    const char* message; // empty: stored
    // After a refusal, the shown text is the field's old value.
    const char* shown;   // display text afterwards
};

void PrintTo(const TypedCase& c, std::ostream* os)
{
    *os << c.label;
}

class TypedText : public ::testing::TestWithParam<TypedCase> {
protected:
    testing_support::TempDir dir;
};

TEST_P(TypedText, IsStoredOrRefusedWithTheFieldsMessage)
{
    const TypedCase& c = GetParam();
    testing_support::writeTable(dir.file(QStringLiteral("T.DBF")),
                                QStringLiteral("NAZWA C 5; IL N 4; E N 10 2; C_OZN N 2"),
                                {{QStringLiteral("abc"), 7, 1.5, 21}});
    data::Table t(dir.station());
    t.setTableName(QStringLiteral("T.DBF"));
    t.addField(QStringLiteral("NAZWA"), FieldKind::Text, 5);
    t.addField(QStringLiteral("IL"), FieldKind::SmallInt);
    t.addField(QStringLiteral("E"), FieldKind::Float);
    // The fourth argument gives C_OZN the label "Symb", which refusal messages use instead of the
    // field name.
    t.addField(QStringLiteral("C_OZN"), FieldKind::SmallInt, 0, QStringLiteral("Symb"));
    t.open();
    t.edit();
    data::Field* f = t.fieldByName(QString::fromLatin1(c.field));
    if (*c.message) {
        EXPECT_EQ(failureOf([&] { f->setAsString(QString::fromUtf8(c.text)); }), QString::fromUtf8(c.message));
        // A refused text keeps the row in Edit and leaves the field's previous value in place.
        EXPECT_EQ(t.state(), State::Edit); // a refused text leaves the row in edit
    } else {
        f->setAsString(QString::fromUtf8(c.text));
        t.post();
    }
    // Expected texts use '.' and are converted to the system decimal point, because asString
    // follows the locale.
    EXPECT_EQ(f->asString(), QString::fromUtf8(c.shown).replace(QLatin1Char('.'), QLocale::system().decimalPoint()));
}

// The range checks come from the SmallInt kind, -32768 to 32767, not from the file's four-digit IL
// column. "1e3" is shown as 1000. Text is cut to NAZWA's width of 5, so "Odcinek1" becomes
// "Odcin".
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedText,
    ::testing::Values(
        TypedCase{"integer", "IL", "123", "", "123"},
        TypedCase{"integer_with_sign_and_blanks", "IL", "  -45", "", "-45"},
        TypedCase{"empty_makes_blank", "IL", "", "", ""},
        TypedCase{"not_an_integer", "IL", "12a", "'12a' is not a valid integer value for field 'IL'", "7"},
        TypedCase{"decimal_for_integer", "IL", "1.5", "'1.5' is not a valid integer value for field 'IL'", "7"},
        TypedCase{"integer_beyond_32_bits", "IL", "99999999999",
                  "'99999999999' is not a valid integer value for field 'IL'", "7"},
        TypedCase{"above_range", "IL", "40000",
                  "40000 is not a valid value for field 'IL'. The allowed range is -32768 to 32767", "7"},
        TypedCase{"below_range", "IL", "-32769",
                  "-32769 is not a valid value for field 'IL'. The allowed range is -32768 to 32767", "7"},
        TypedCase{"label_in_message", "C_OZN", "x", "'x' is not a valid integer value for field 'Symb'", "21"},
        TypedCase{"label_in_range_message", "C_OZN", "32768",
                  "32768 is not a valid value for field 'Symb'. The allowed range is -32768 to 32767", "21"},
        TypedCase{"float", "E", "2.25", "", "2.25"}, TypedCase{"float_with_exponent", "E", "1e3", "", "1000"},
        TypedCase{"float_empty_makes_blank", "E", "", "", ""},
        TypedCase{"not_a_float", "E", "2.5x", "'2.5x' is not a valid floating point value for field 'E'", "1.5"},
        TypedCase{"two_points", "E", "1.2.3", "'1.2.3' is not a valid floating point value for field 'E'", "1.5"},
        TypedCase{"text", "NAZWA", "Łąka", "", "Łąka"},
        TypedCase{"text_cut_to_width", "NAZWA", "Odcinek1", "", "Odcin"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- the data source ---------------------------------------------------

TEST_F(TableTest, DataSourceHearsEveryChangeBeforeTheCallReturns)
{
    auto t = listTable(dir.station());
    data::DataSource source;
    source.setDataSet(t.get());
    // The spy counts each change of state reported through the source.
    QSignalSpy state(&source, &data::DataSource::stateChanged);
    std::vector<data::Field*> fields;
    QObject::connect(&source, &data::DataSource::recordChanged, [&](data::Field* f) { fields.push_back(f); });
    QStringList seen; // the current row as a listener sees it at each change
    // The listener records the current name at each dataSetChanged. This shows the row has already
    // moved when the signal arrives.
    QObject::connect(&source, &data::DataSource::dataSetChanged, [&] { seen << name(*t); });

    t->open();
    t->next();
    t->edit();
    t->fieldByName(QStringLiteral("IL"))->setAsString(QStringLiteral("3"));
    t->post();
    t->close();
    EXPECT_EQ(
        seen,
        (QStringList{QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("D"), QStringLiteral("D"), QString()}));
    EXPECT_EQ(state.count(), 4); // browse, edit, browse, closed
    // recordChanged fires once, for the single field that was set, IL.
    EXPECT_EQ(fields, std::vector<data::Field*>{t->fieldByName(QStringLiteral("IL"))});
}

TEST_F(TableTest, ControlsStoreTheirTextWhenTheRowIsPosted)
{
    auto t = listTable(dir.station());
    data::DataSource source;
    source.setDataSet(t.get());
    // updateRecord is emitted during post before the write, so text a control stores at that point
    // reaches the file.
    QObject::connect(&source, &data::DataSource::updateRecord,
                     [&] { t->fieldByName(QStringLiteral("NAZWA"))->setAsString(QStringLiteral("Bis")); });
    t->open();
    t->edit();
    t->post();
    // The edit itself changed nothing, yet record 1 holds the name set by the handler: "Bis 2".
    EXPECT_EQ(stored(dir).at(1), QStringLiteral("Bis 2"));
}

// A control that cannot store its text stops the post; its failure comes
// out of post() itself, code and all, once the signal has reached every
// receiver: it never passes back through the signal.
TEST_F(TableTest, ControlsFailureStopsThePostAfterTheSignal)
{
    auto t = listTable(dir.station());
    data::DataSource source;
    source.setDataSet(t.get());
    QObject::connect(&source, &data::DataSource::updateRecord, [&] {
        // The failing setAsString runs inside receive. Its failure is held until the signal ends
        // and is then thrown from post.
        source.receive([&] { t->fieldByName(QStringLiteral("IL"))->setAsString(QStringLiteral("x")); });
    });
    int later = 0; // a receiver connected after the one that fails
    // This receiver is connected after the failing one, so it shows that later receivers still
    // run.
    QObject::connect(&source, &data::DataSource::updateRecord, [&] { ++later; });
    t->open();
    t->edit();
    try {
        t->post();
        ADD_FAILURE() << "posted";
    } catch (const data::Failure& f) {
        EXPECT_EQ(f.code(), data::Failure::Code::Convert);
        EXPECT_EQ(f.message(), QStringLiteral("'x' is not a valid integer value for field 'IL'"));
    }
    EXPECT_EQ(later, 1) << "the signal went on to its end";
    // The failed post leaves the row in Edit, and record 1 is unchanged on disk.
    EXPECT_EQ(t->state(), State::Edit);
    EXPECT_EQ(stored(dir).at(1), QStringLiteral("B 2"));

    // The failure went with the post that met it: the next post is clean.
    t->cancel();
    t->edit();
    t->fieldByName(QStringLiteral("NAZWA"))->setAsString(QStringLiteral("Beta"));
    // Disconnecting the handlers keeps the failing one out of the second post. That post succeeds,
    // so no failure is held over from the first.
    QObject::disconnect(&source, &data::DataSource::updateRecord, nullptr, nullptr);
    t->post();
    EXPECT_EQ(stored(dir).at(1), QStringLiteral("Beta 2"));
}

} // namespace
