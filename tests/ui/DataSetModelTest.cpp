/*
 * These tests cover how the grid model over a data set announces row changes. A table of cases
 * checks rowSteps, which turns row keys before and after a change into removal and insertion
 * steps, or nullopt when rows changed order. The GridModel fixture opens two tables over one file;
 * only one feeds the model through a data source, and a ModelWatch must report no complaints at
 * tear-down. Parameterised cases change either table, then compare the announced removed and
 * inserted ranges, the names that remain and whether persistent indexes still show their rows. Two
 * more tests cover a posted new row and a reorder that resets.
 */
#include "ui/DataSetModel.h"
#include "data/DataSource.h"
#include "data/Table.h"
#include "tests/support/ModelWatch.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"
#include "ui/RowSteps.h"

#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using ui::RowStep;
using Kind = RowStep::Kind;

struct StepCase {
    const char* name;
    std::vector<qint64> before;
    std::vector<qint64> after;
    // nullopt is expected when no steps can describe the change.
    std::optional<std::vector<RowStep>> steps;
};

// From {1..6} to {1,4,6}, key 5 at row 4 and keys 2 and 3 at rows 1 to 2 go. The later run is
// removed first so that rows 1 to 2 still stand where they did. Insertions are placed in the grown
// list: {1,4} becomes {1,2,3,4,5} by inserting rows 1 to 2, then row 4.
const StepCase stepCases[] = {
    {"nothing changed", {1, 2, 3}, {1, 2, 3}, std::vector<RowStep>{}},
    {"a middle row went", {1, 2, 3, 4}, {1, 3, 4}, std::vector<RowStep>{{Kind::Remove, 1, 1}}},
    {"neighbours went in one step, the later run first",
     {1, 2, 3, 4, 5, 6},
     {1, 4, 6},
     std::vector<RowStep>{{Kind::Remove, 4, 4}, {Kind::Remove, 1, 2}}},
    {"rows came at the end", {1, 2}, {1, 2, 7, 8}, std::vector<RowStep>{{Kind::Insert, 2, 3}}},
    {"a row went and one came", {1, 2, 3}, {1, 3, 9}, std::vector<RowStep>{{Kind::Remove, 1, 1}, {Kind::Insert, 2, 2}}},
    {"rows came in between", {1, 4}, {1, 2, 3, 4, 5}, std::vector<RowStep>{{Kind::Insert, 1, 2}, {Kind::Insert, 4, 4}}},
    {"all went", {1, 2}, {}, std::vector<RowStep>{{Kind::Remove, 0, 1}}},
    {"all came", {}, {5, 6}, std::vector<RowStep>{{Kind::Insert, 0, 1}}},
    {"two rows changed places", {1, 2, 3}, {1, 3, 2}, std::nullopt},
};

// gtest prints a case by its name.
void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class RowSteps : public ::testing::TestWithParam<StepCase> { };

TEST_P(RowSteps, RowsGoAndComeAtTheirPlaces)
{
    const StepCase& c = GetParam();
    EXPECT_EQ(ui::rowSteps(c.before, c.after), c.steps);
}

INSTANTIATE_TEST_SUITE_P(Keys, RowSteps, ::testing::ValuesIn(stepCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

void removeIn(data::Table& t, int row)
{
    t.moveToRow(row);
    t.remove();
}

void append(data::Table& t, const QString& name)
{
    t.insert();
    t.fieldByName(QStringLiteral("NAME"))->setAsString(name);
    t.post();
}

// One user's grid model over a table of five rows, another user's table
// over the same file, and Qt's model tester watching the model.
class GridModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Five rows named A to E in field NAME.
        testing_support::writeTable(dir.file(QStringLiteral("T.DBF")), QStringLiteral("N N 4; NAME C 10"),
                                    {{1, QStringLiteral("A")},
                                     {2, QStringLiteral("B")},
                                     {3, QStringLiteral("C")},
                                     {4, QStringLiteral("D")},
                                     {5, QStringLiteral("E")}});
        // Both tables describe the same file and fields; only table feeds the model, and other
        // stands for another user.
        for (data::Table* t : {&table, &other}) {
            t->setTableName(QStringLiteral("T.DBF"));
            t->addField(QStringLiteral("N"), data::FieldKind::SmallInt);
            t->addField(QStringLiteral("NAME"), data::FieldKind::Text, 10);
            t->open();
        }
        source.setDataSet(&table);
        model.setDataSource(&source);
        watch = std::make_unique<testing_support::ModelWatch>(&model);
    }
    // Complaints are collected by the watch and checked at tear-down, so every test fails if the
    // model broke Qt's model rules.
    void TearDown() override { EXPECT_EQ(testing_support::ModelWatch::complaints(), QStringList()); }

    QStringList names() const
    {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.index(r, 1).data().toString();
        return out;
    }
    // dir comes first so its station exists before the tables are built on it, and members are
    // destroyed in reverse, with watch first.
    testing_support::TempDir dir;
    data::Table table{dir.station()};
    data::Table other{dir.station()};
    data::DataSource source;
    ui::DataSetModel model;
    std::unique_ptr<testing_support::ModelWatch> watch;
};

struct RowsCase {
    const char* name;
    std::function<void(data::Table& mine, data::Table& other)> change; // this user's table, another user's
    std::vector<std::pair<int, int>> removed;                          // as announced, in order
    std::vector<std::pair<int, int>> inserted;
    QStringList after;
    // When false, the persistent-index check is skipped, since every index dies.
    bool placesKept = true; // false: every row went and came
};

void PrintTo(const RowsCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridModelRows : public GridModel, public ::testing::WithParamInterface<RowsCase> { };

// In each case the expected lists hold (first, last) pairs in the order the signals came.
const RowsCase rowsCases[] = {
    {"ThisUserDeletesAMiddleRow",
     [](data::Table& mine, data::Table&) { removeIn(mine, 2); },
     {{2, 2}},
     {},
     {"A", "B", "D", "E"}},
    {"AnotherUserDeletesAMiddleRowSeenAtRefresh",
     [](data::Table& mine, data::Table& other) {
         removeIn(other, 1);
         mine.refresh();
     },
     {{1, 1}},
     {},
     {"A", "C", "D", "E"}},
    {"AnotherUserDeletesTwoRowsSeenWhenThisUserPostsANewOne",
     [](data::Table& mine, data::Table& other) {
         // D at row 3 goes, then A at row 0. mine.insert first announces the new row at 5, after
         // the five rows mine knows, and the two removals are announced in that order, leaving B,
         // C, E, F.
         removeIn(other, 3);
         removeIn(other, 0);
         append(mine, QStringLiteral("F"));
     },
     {{3, 3}, {0, 0}},
     {{5, 5}},
     {"B", "C", "E", "F"}},
    {"InsertThenCancel",
     [](data::Table& mine, data::Table&) {
         // The insert announces row 5 and the cancel removes it again.
         mine.insert();
         mine.cancel();
     },
     {{5, 5}},
     {{5, 5}},
     {"A", "B", "C", "D", "E"}},
    {"AnotherUserAppendsSeenAtRefresh",
     [](data::Table& mine, data::Table& other) {
         append(other, QStringLiteral("G"));
         mine.refresh();
     },
     {},
     {{5, 5}},
     {"A", "B", "C", "D", "E", "G"}},
    {"CloseAndOpen",
     [](data::Table& mine, data::Table&) {
         // Close and open announce all five rows removed and inserted, so no saved index survives.
         mine.close();
         mine.open();
     },
     {{0, 4}},
     {{0, 4}},
     {"A", "B", "C", "D", "E"},
     false},
};

// Rows that go are told at their own places: every saved place of a row
// that stays still shows that row, and the one that went is gone.
TEST_P(GridModelRows, AreToldWhereTheyWentAndCame)
{
    const RowsCase& c = GetParam();
    // Every row's persistent index and name are saved before the change.
    std::vector<std::pair<QPersistentModelIndex, QString>> saved;
    for (int r = 0; r < model.rowCount(); ++r)
        saved.emplace_back(model.index(r, 1), model.index(r, 1).data().toString());
    QSignalSpy removedSpy(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy insertedSpy(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy resetSpy(&model, &QAbstractItemModel::modelReset);

    c.change(table, other);

    const auto ranges = [](const QSignalSpy& spy) {
        std::vector<std::pair<int, int>> out;
        for (const QList<QVariant>& signal : spy)
            out.emplace_back(signal.at(1).toInt(), signal.at(2).toInt());
        return out;
    };
    EXPECT_EQ(ranges(removedSpy), c.removed);
    EXPECT_EQ(ranges(insertedSpy), c.inserted);
    EXPECT_EQ(resetSpy.count(), 0);
    EXPECT_EQ(names(), c.after);
    if (!c.placesKept)
        return;
    // A saved index that is still valid must show the same name, and one that died must belong to
    // a row that left.
    for (const auto& [place, name] : saved) {
        if (place.isValid())
            EXPECT_EQ(place.data().toString(), name) << "row " << place.row();
        else
            EXPECT_FALSE(c.after.contains(name)) << name.toStdString() << " is still there but lost its place";
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, GridModelRows, ::testing::ValuesIn(rowsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A posted new row stays the row the view stands on.
TEST_F(GridModel, APostedNewRowKeepsItsPlace)
{
    // The insert adds a sixth row at 5 before any post.
    table.insert();
    ASSERT_EQ(model.rowCount(), 6);
    const QPersistentModelIndex newRow = model.index(5, 1);
    table.fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("F"));
    QSignalSpy removedSpy(&model, &QAbstractItemModel::rowsRemoved);
    table.post();
    // The post must not remove and reinsert the new row.
    EXPECT_EQ(removedSpy.count(), 0);
    ASSERT_TRUE(newRow.isValid());
    EXPECT_EQ(newRow.row(), 5);
    EXPECT_EQ(newRow.data().toString(), QStringLiteral("F"));
}

// Rows of an index that a post puts in another order: the model starts
// afresh rather than tell a removal that did not happen.
TEST_F(GridModel, RowsInAnotherOrderResetTheModel)
{
    testing_support::writeTable(dir.file(QStringLiteral("I.DBF")), QStringLiteral("N N 4; NAME C 10"),
                                {{1, QStringLiteral("A")}, {2, QStringLiteral("B")}, {3, QStringLiteral("C")}},
                                {QStringLiteral("N")});
    data::Table ordered(dir.station());
    ordered.setTableName(QStringLiteral("I.DBF"));
    ordered.setIndexFieldNames(QStringLiteral("N"));
    ordered.addField(QStringLiteral("N"), data::FieldKind::SmallInt);
    ordered.addField(QStringLiteral("NAME"), data::FieldKind::Text, 10);
    ordered.open();
    data::DataSource orderedSource;
    orderedSource.setDataSet(&ordered);
    ui::DataSetModel orderedModel;
    orderedModel.setDataSource(&orderedSource);
    const testing_support::ModelWatch orderedWatch(&orderedModel);
    const auto names = [&] {
        QStringList out;
        for (int r = 0; r < orderedModel.rowCount(); ++r)
            out << orderedModel.index(r, 1).data().toString();
        return out;
    };
    ASSERT_EQ(names(), (QStringList{"A", "B", "C"}));
    QSignalSpy resetSpy(&orderedModel, &QAbstractItemModel::modelReset);
    ordered.edit();
    // Changing A's N to 9 turns the order 1, 2, 3 into 2, 3, 9, so the names read B, C, A and A
    // moves from first to last.
    ordered.fieldByName(QStringLiteral("N"))->setAsString(QStringLiteral("9"));
    ordered.post();
    // A reorder gives exactly one reset and no removal.
    EXPECT_EQ(resetSpy.count(), 1);
    EXPECT_EQ(names(), (QStringList{"B", "C", "A"}));
}

} // namespace
