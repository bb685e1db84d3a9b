/*
 * Drives the programmer entry window through the shell the way a person would. SetUp writes a
 * station with MER and CZESTOTL tables and opens the window through two menus and a code typed
 * into the modal that appears. It then attaches a model watcher to each grid. Tests click cells,
 * type and press keys through the helpers, then check grid cells, row markers and each data set's
 * state. expectFiles compares the files on disk with the lists mer and czestotl, which each test
 * changes to describe what it expects to be posted. TearDown destroys the watchers before reading
 * their complaints, so a model rule broken at any point fails the test.
 */
#include "app/Shell.h"
#include "data/Failure.h"
#include "data/Table.h"
#include "eot/FinderWindow.h"
#include "plan/PlanWindow.h"
#include "sections/ProgrammerEntryWindow.h"
#include "tests/sections/EntryTestSupport.h"
#include "tests/support/Dbfread.h"
#include "tests/support/Menus.h"
#include "tests/support/ModelWatch.h"
#include "tests/support/Station.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"
#include "ui/DataSetModel.h"
#include "ui/DbGrid.h"
#include "ui/WinFont.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

using data::FieldKind;
using testing_support::SeenModal;
using testing_support::withModals;

// Field layout for reading MER.DBF back; the order matches the "|"-separated fields of each text
// in mer.
const std::vector<entry_test::Column> merColumns = {{"SOT", FieldKind::SmallInt},
                                                    {"TYP", FieldKind::Float},
                                                    {"R", FieldKind::Text, 1},
                                                    {"EOT", FieldKind::Text, 3},
                                                    {"UWAGI", FieldKind::Text, 20}};
// Field layout for reading CZESTOTL.DBF back, in the order of the fields of each text in czestotl.
const std::vector<entry_test::Column> czestotlColumns = {
    {"EOT", FieldKind::Text, 3},    {"SOT", FieldKind::SmallInt},   {"NR", FieldKind::SmallInt},
    {"C_OZN", FieldKind::SmallInt}, {"CZESTOTL", FieldKind::Float}, {"KOLOR", FieldKind::Text, 20}};

// Picks a grid and its data set: Modules is the MER grid, found as DBGrid2, and Frequencies is the
// CZESTOTL grid, found as DBGrid1.
enum class Grid { Modules, Frequencies };

class ProgrammerEntry : public ::testing::Test {
protected:
    // Virtual so a fixture subclass can add to mer and czestotl before the files are written; it
    // runs after SetUp fills the default rows and before the shell exists.
    virtual void writeTables()
    {
        testing_support::writeMer(dir.path(), rowsOf(mer));
        testing_support::writeCzestotl(dir.path(), rowsOf(czestotl));
    }

    void SetUp() override
    {
        testing_support::writeStation(dir.path());
        // The expected file contents, one "|"-joined text per row in file order; tests edit these
        // lists to describe the files after their changes.
        mer = {"21|11702|N|3-7|nadajnik 21", "22|11701|N|3-7|nadajnik 22", "21|11401|O|3-7|odbiornik 21",
               "22|11403|O|3-7|odbiornik 22"};
        czestotl = {"3-7|21|1|15|1580|niebieski", "3-7|21|3|21|2170|czerwony", "3-7|22|2|10|10000|szary"};
        writeTables();
        // The shell is built only after every file is written, because it reads them when started.
        shell = std::make_unique<app::Shell>(dir.path());
        shell->start();
        testing_support::chooseMenu(shell->planWindow(), {QStringLiteral("TABLICE    "), QStringLiteral("EOT")});
        // withModals runs the menu choice and answers the modal it raises with the typed code;
        // anything other than exactly one modal stops SetUp.
        const auto seen = withModals(
            [&] {
                testing_support::chooseMenu(shell->finderWindow(),
                                            {QStringLiteral("Dla programisty"), QStringLiteral("Wpis")});
            },
            entry_test::typeCode(QStringLiteral("736294")));
        ASSERT_EQ(seen.size(), 1u);
        window = shell->programmerEntryWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // One watcher per grid model, kept alive until TearDown.
        for (Grid which : {Grid::Modules, Grid::Frequencies})
            watches.push_back(std::make_unique<testing_support::ModelWatch>(grid(which)->model()));
    }
    void TearDown() override
    {
        // The watchers are destroyed first so that their complaints are complete when they are
        // read.
        watches.clear();
        EXPECT_EQ(testing_support::ModelWatch::complaints(), QStringList()) << "Qt's model tester over the grids";
    }

    // Turns each text into a row for the table writers: a field that parses as an int goes in as
    // an int, and any other field goes in as text. "21|11702|N|3-7|nadajnik 21" gives 21, 11702,
    // "N", "3-7", "nadajnik 21". "3-7" stays text because toInt fails on it, and an empty field
    // stays an empty string.
    static std::vector<QVariantList> rowsOf(const QStringList& texts)
    {
        std::vector<QVariantList> rows;
        for (const QString& t : texts) {
            QVariantList row;
            for (const QString& v : t.split(QLatin1Char('|'))) {
                bool number = false;
                const int n = v.toInt(&number);
                row << (number ? QVariant(n) : QVariant(v));
            }
            rows.push_back(row);
        }
        return rows;
    }

    ui::DbGrid* grid(Grid which) const
    {
        return window->findChild<ui::DbGrid*>(which == Grid::Modules ? QStringLiteral("DBGrid2")
                                                                     : QStringLiteral("DBGrid1"));
    }
    data::DataSet* table(Grid which) const
    {
        // modules() is cast so that both arms of the conditional share the type data::DataSet*.
        return which == Grid::Modules ? static_cast<data::DataSet*>(window->modules()) : window->frequencies();
    }
    QString cell(Grid which, int row, int column) const
    {
        return grid(which)->model()->index(row, column).data().toString();
    }
    // The vertical header text of a row is its marker, compared with the browse, edit and insert
    // markers of ui::DataSetModel.
    QString marker(Grid which, int row) const { return grid(which)->model()->headerData(row, Qt::Vertical).toString(); }
    int rowCount(Grid which) const { return grid(which)->model()->rowCount(); }

    // A click on a cell; on the current cell it would start its editor after
    // a while, so there the grid only takes the focus.
    void clickCell(Grid which, int row, int column)
    {
        ui::DbGrid* g = grid(which);
        const QModelIndex index = g->model()->index(row, column);
        if (g->currentIndex() == index)
            g->setFocus(Qt::MouseFocusReason);
        else
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
    }
    // The headless platform gives no window the activation back when a
    // message box closes; a window manager does.
    void focusBack() const
    {
        if (!QApplication::focusWidget()) {
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        }
    }
    // Typing over the current cell: the first key opens its editor, unless
    // one is open already (after Tab).
    void typeOver(const QString& text)
    {
        // focusBack runs before every character, since a message box that closes can leave no
        // widget with the focus.
        for (const QChar c : text) {
            focusBack();
            entry_test::typeText(QApplication::focusWidget(), QString(c));
        }
    }
    // A key to whatever has the focus, as a person's goes.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        focusBack();
        QTest::keyClick(QApplication::focusWidget(), k, mods);
        QApplication::processEvents(); // Enter stores the editor's text from the event loop
    }
    QLineEdit* editor(Grid which) const
    {
        // The in-place editor is a QLineEdit named InplaceEditor under the viewport; the result is
        // null while no editor exists.
        return grid(which)->viewport()->findChild<QLineEdit*>(QStringLiteral("InplaceEditor"));
    }

    QString merPath() const { return dir.file(QStringLiteral("MER.DBF")); }
    QString czestotlPath() const { return dir.file(QStringLiteral("CZESTOTL.DBF")); }
    // Each file is read back by a fresh data set and, when peersRunHere allows it, also by
    // python3-dbfread; both must give exactly the expected texts.
    void expectFiles() const
    {
        EXPECT_EQ(entry_test::rowsByDataSet(merPath(), merColumns), mer) << "MER.DBF by a fresh data set";
        EXPECT_EQ(entry_test::rowsByDataSet(czestotlPath(), czestotlColumns), czestotl)
            << "CZESTOTL.DBF by a fresh data set";
        if (!testing_support::peersRunHere())
            return;
        EXPECT_EQ(entry_test::rowsByDbfread(merPath(), merColumns), mer) << "MER.DBF by python3-dbfread";
        EXPECT_EQ(entry_test::rowsByDbfread(czestotlPath(), czestotlColumns), czestotl)
            << "CZESTOTL.DBF by python3-dbfread";
    }

    testing_support::TempDir dir;
    QStringList mer;
    QStringList czestotl;
    std::unique_ptr<app::Shell> shell;
    sections::ProgrammerEntryWindow* window = nullptr;
    std::vector<std::unique_ptr<testing_support::ModelWatch>> watches;
};

// Titles come from the grid header, not from the field names: C_OZN and CZESTOTL show as Symb and
// Częstotl. The cells of each row, joined with "|", must equal that row's text in the file. Only
// row 0, the current row, carries the browse marker.
TEST_F(ProgrammerEntry, GridsShowTheirTablesInTheDeclaredColumns)
{
    const QStringList merTitles = {"SOT", "TYP", "R", "EOT", "UWAGI"};
    const QStringList czestotlTitles = {"EOT", "SOT", "NR", "Symb", QStringLiteral("Częstotl"), "KOLOR"};
    for (auto [which, titles, rows] :
         {std::tuple{Grid::Modules, merTitles, mer}, std::tuple{Grid::Frequencies, czestotlTitles, czestotl}}) {
        QStringList shownTitles;
        for (int c = 0; c < grid(which)->model()->columnCount(); ++c)
            shownTitles << grid(which)->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(shownTitles, titles);
        ASSERT_EQ(rowCount(which), rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            QStringList shown;
            for (int c = 0; c < titles.size(); ++c)
                shown << cell(which, r, c);
            EXPECT_EQ(shown.join(QLatin1Char('|')), rows[r]);
        }
        EXPECT_EQ(marker(which, 0), ui::DataSetModel::browseMarker);
        EXPECT_EQ(marker(which, 1), QString());
    }
    // Display widths in characters of the grid's font, the title's width at least.
    const QFontMetrics fm(grid(Grid::Frequencies)->font());
    // Width of n characters plus 4 pixels; with an average character width of 7, chars(14) is 102.
    // Where the title is wider, the column takes the title's advance plus 4 instead, as std::max
    // checks for Częstotl and R.
    const auto chars = [&](int n) { return n * fm.averageCharWidth() + 4; };
    EXPECT_EQ(grid(Grid::Frequencies)->columnWidth(5), chars(14)) << "KOLOR";
    EXPECT_EQ(grid(Grid::Frequencies)->columnWidth(4),
              std::max(chars(8), fm.horizontalAdvance(QStringLiteral("Częstotl")) + 4));
    EXPECT_EQ(grid(Grid::Modules)->columnWidth(1), chars(10)) << "TYP";
    EXPECT_EQ(grid(Grid::Modules)->columnWidth(4), chars(20)) << "UWAGI";
    EXPECT_EQ(grid(Grid::Modules)->columnWidth(2), std::max(chars(2), fm.horizontalAdvance(QStringLiteral("R")) + 4));

    EXPECT_EQ(window->font(), ui::winFont(QStringLiteral("System"), 13));
}

// Tables longer than their grids: forty frequency rows, and module rows
// whose remarks are wider than their column.
class ProgrammerEntryLongTables : public ProgrammerEntry {
protected:
    // Adds 40 class-22 rows, NR 1 to 40, to the three default frequencies, and a fifth module row
    // whose 20-character remark fills its field but is wider than its column.
    void writeTables() override
    {
        for (int n = 1; n <= 40; ++n)
            czestotl << QStringLiteral("3-7|22|%1|80|8000|kolor nr %1").arg(n);
        mer << QStringLiteral("22|11710|N|3-7|WWWWWWWWWWWWWWWWWWWW");
        ProgrammerEntry::writeTables();
    }

    // Where a person sees the current cell of a grid: inside the grid's
    // view and inside the window.
    bool currentCellInSight(Grid which) const
    {
        const ui::DbGrid* g = grid(which);
        const QRect cellRect = g->visualRect(g->currentIndex());
        // Maps the cell's top-left corner into window coordinates, so a grid reaching past the
        // window's edge also counts as out of sight.
        const QRect inWindow(g->viewport()->mapTo(window, cellRect.topLeft()), cellRect.size());
        return g->viewport()->rect().contains(cellRect) && window->rect().contains(inWindow);
    }
    // The tooltip a pause of the mouse over a cell brings up, if any.
    QString tooltipOf(Grid which, int row, int column) const
    {
        ui::DbGrid* g = grid(which);
        QToolTip::hideText(); // goes after a moment
        // Waits up to five seconds for any earlier tooltip to go, so the visibility read after the
        // help event belongs to this cell alone.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
        const QRect r = g->visualRect(g->model()->index(row, column));
        // A ToolTip help event at the cell's centre, in viewport and global coordinates, is what a
        // pause of the mouse delivers to the viewport.
        QHelpEvent help(QEvent::ToolTip, r.center(), g->viewport()->mapToGlobal(r.center()));
        QApplication::sendEvent(g->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

TEST_F(ProgrammerEntryLongTables, GridsFitTheWindowAndKeepTheCurrentRowInSight)
{
    for (Grid which : {Grid::Modules, Grid::Frequencies})
        EXPECT_TRUE(window->rect().contains(grid(which)->geometry())) << int(which);
    clickCell(Grid::Frequencies, 0, 1);
    key(Qt::Key_End, Qt::ControlModifier);
    // The table holds 3 + 40 = 43 rows, so landing on row 42 also shows that Ctrl+End appended no
    // empty row.
    ASSERT_EQ(grid(Grid::Frequencies)->currentIndex().row(), 42);
    EXPECT_TRUE(currentCellInSight(Grid::Frequencies));
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid(Grid::Frequencies)->currentIndex().row(), 0);
    EXPECT_TRUE(currentCellInSight(Grid::Frequencies));
    // Twenty-five Downs from row 0 reach row 25 of 43, which forces the grid to scroll.
    for (int i = 0; i < 25; ++i)
        key(Qt::Key_Down);
    EXPECT_TRUE(currentCellInSight(Grid::Frequencies));

    // A smaller window keeps the row in sight; a larger one gives the grids
    // their designed sizes and no more.
    window->resize(window->width(), window->height() - 60);
    EXPECT_TRUE(window->rect().contains(grid(Grid::Frequencies)->geometry()));
    EXPECT_TRUE(currentCellInSight(Grid::Frequencies));
    window->resize(700, 600);
    // The designed geometries at a size of 700 by 600; a larger window must not stretch the grids
    // past them.
    EXPECT_EQ(grid(Grid::Modules)->geometry(), QRect(16, 16, 385, 137));
    EXPECT_EQ(grid(Grid::Frequencies)->geometry(), QRect(13, 164, 388, 285));
    EXPECT_TRUE(currentCellInSight(Grid::Frequencies));
    // Moving around writes nothing: the files still hold the rows that writeTables wrote.
    expectFiles();
}

TEST_F(ProgrammerEntryLongTables, ACellCutShortShowsItsWholeTextAsATooltip)
{
    // Row 4 is the added remark made of W characters; row 0's remark and row 4's TYP both fit
    // their columns and give no tooltip.
    EXPECT_EQ(tooltipOf(Grid::Modules, 4, 4), QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
    EXPECT_EQ(tooltipOf(Grid::Modules, 0, 4), QString()) << "a remark that fits";
    EXPECT_EQ(tooltipOf(Grid::Modules, 4, 1), QString()) << "a number that fits";
}

// One cell edit: which cell, the text typed, the text the cell then shows and stores, and how the
// cursor leaves the row.
struct CellEdit {
    const char* name;
    Grid grid;
    int row;
    int column;
    const char* typed;
    const char* stored;
    Qt::Key leaveBy; // Qt::Key_unknown: a click on another row
};

// FloatLeftUpwards types 1.65e3 and expects 1650, while IndexedCodeLeftDownwards changes C_OZN,
// the field on which CZESTOTL's index is opened elsewhere in this file.
const CellEdit cellEdits[] = {
    {"TextLeftDownwards", Grid::Modules, 1, 4, "nowa uwaga", "nowa uwaga", Qt::Key_Down},
    {"SmallIntegerLeftByAClick", Grid::Modules, 2, 0, "22", "22", Qt::Key_unknown},
    {"FloatLeftUpwards", Grid::Frequencies, 1, 4, "1.65e3", "1650", Qt::Key_Up},
    {"IndexedCodeLeftDownwards", Grid::Frequencies, 0, 3, "18", "18", Qt::Key_Down},
    {"LastColumnLeftByTab", Grid::Frequencies, 0, 5, "zielony", "zielony", Qt::Key_Tab},
};

class GridEdits : public ProgrammerEntry, public ::testing::WithParamInterface<CellEdit> { };

// Return stores the editor's text in the row, which goes to Edit with the edit marker while the
// file still holds the old values. Only leaving the row posts the change. The expected row is then
// rebuilt by splitting its text, replacing the edited column and joining it again.
TEST_P(GridEdits, EditedCellIsPostedWhenTheCursorLeavesTheRow)
{
    const CellEdit& c = GetParam();
    clickCell(c.grid, c.row, c.column);
    auto seen = withModals([&] {
        typeOver(QString::fromUtf8(c.typed));
        key(Qt::Key_Return);
    });
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(cell(c.grid, c.row, c.column), QString::fromUtf8(c.stored));
    EXPECT_EQ(table(c.grid)->state(), data::DataSet::State::Edit);
    EXPECT_EQ(marker(c.grid, c.row), ui::DataSetModel::editMarker);
    expectFiles(); // nothing written yet

    seen = withModals([&] {
        // Key_unknown stands for a click: on row 1 when editing row 0, otherwise on row 0, in the
        // same column.
        if (c.leaveBy == Qt::Key_unknown)
            clickCell(c.grid, c.row == 0 ? 1 : 0, c.column);
        else
            key(c.leaveBy);
    });
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(table(c.grid)->state(), data::DataSet::State::Browse);
    EXPECT_NE(grid(c.grid)->currentIndex().row(), c.row);
    QStringList& rows = c.grid == Grid::Modules ? mer : czestotl;
    QStringList values = rows[c.row].split(QLatin1Char('|'));
    values[c.column] = QString::fromUtf8(c.stored);
    rows[c.row] = values.join(QLatin1Char('|'));
    expectFiles();
}

INSTANTIATE_TEST_SUITE_P(Cells, GridEdits, ::testing::ValuesIn(cellEdits),
                         [](const ::testing::TestParamInfo<CellEdit>& info) { return std::string(info.param.name); });

// A change is stored in the remark, then two Lefts move from column 4 to column 2, R, and an
// editor is opened there. Esc in that editor drops both changes of the row. Then a change stored
// with no editor open is dropped by Esc on the grid. The final Down and expectFiles confirm that
// nothing was posted.
TEST_F(ProgrammerEntry, EscDropsTheChangesOfTheRow)
{
    clickCell(Grid::Modules, 1, 4);
    typeOver(QStringLiteral("zmiana"));
    key(Qt::Key_Return);
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    typeOver(QStringLiteral("O"));
    ASSERT_TRUE(editor(Grid::Modules));
    key(Qt::Key_Escape); // in the editor
    EXPECT_FALSE(editor(Grid::Modules) && editor(Grid::Modules)->isVisible());
    EXPECT_EQ(table(Grid::Modules)->state(), data::DataSet::State::Browse);
    EXPECT_EQ(cell(Grid::Modules, 1, 4), QStringLiteral("nadajnik 22"));
    EXPECT_EQ(cell(Grid::Modules, 1, 2), QStringLiteral("N"));

    typeOver(QStringLiteral("O"));
    key(Qt::Key_Return);
    ASSERT_EQ(table(Grid::Modules)->state(), data::DataSet::State::Edit);
    key(Qt::Key_Escape); // on the grid, no editor open
    EXPECT_EQ(table(Grid::Modules)->state(), data::DataSet::State::Browse);
    EXPECT_EQ(cell(Grid::Modules, 1, 2), QStringLiteral("N"));
    key(Qt::Key_Down);
    expectFiles();
}

// Insert from row 1 of three puts the new row at index 3, the end. Six values are typed with a Tab
// after each, and the Tab after the last column moves to the next row and so posts the new one.
TEST_F(ProgrammerEntry, InsertKeyAddsARowPostedWhenTheCursorLeavesIt)
{
    clickCell(Grid::Frequencies, 1, 0);
    key(Qt::Key_Insert);
    ASSERT_EQ(rowCount(Grid::Frequencies), 4);
    EXPECT_EQ(grid(Grid::Frequencies)->currentIndex().row(), 3);
    EXPECT_EQ(marker(Grid::Frequencies, 3), ui::DataSetModel::insertMarker);
    EXPECT_EQ(table(Grid::Frequencies)->state(), data::DataSet::State::Insert);
    const QStringList values = {"9", "21", "7", "28", "2800", "żółty"};
    for (const QString& v : values) {
        typeOver(v);
        key(Qt::Key_Tab);
    }
    // Tab past the last column went to the next row: the new one was posted.
    EXPECT_EQ(table(Grid::Frequencies)->state(), data::DataSet::State::Browse);
    czestotl << values.join(QLatin1Char('|'));
    expectFiles();

    // The frequency table's index knows the new code.
    data::Table byCode(dir.station());
    byCode.setTableName(czestotlPath());
    byCode.setIndexFieldNames(QStringLiteral("C_OZN"));
    data::Field* code = byCode.addField(QStringLiteral("C_OZN"), FieldKind::SmallInt);
    byCode.open();
    byCode.last();
    EXPECT_EQ(code->asInteger(), 28);
}

// Down from row 3 of four appends an insert row, making five; a Down on that untouched row adds no
// other.
TEST_F(ProgrammerEntry, DownPastTheLastRowAddsOneAndAnUntouchedNewRowGoesAway)
{
    clickCell(Grid::Modules, 3, 1);
    key(Qt::Key_Down);
    ASSERT_EQ(rowCount(Grid::Modules), 5);
    EXPECT_EQ(table(Grid::Modules)->state(), data::DataSet::State::Insert);
    key(Qt::Key_Down);
    EXPECT_EQ(rowCount(Grid::Modules), 5) << "an empty new row is not followed by another";

    // Focus going to the other grid drops the untouched row.
    clickCell(Grid::Frequencies, 1, 1);
    EXPECT_EQ(rowCount(Grid::Modules), 4);
    EXPECT_EQ(table(Grid::Modules)->state(), data::DataSet::State::Browse);

    // Esc drops one too; a row typed into is posted by the next Down.
    clickCell(Grid::Modules, 3, 0);
    key(Qt::Key_Insert);
    key(Qt::Key_Escape);
    EXPECT_EQ(rowCount(Grid::Modules), 4);
    key(Qt::Key_Down);
    typeOver(QStringLiteral("21"));
    key(Qt::Key_Down);
    EXPECT_EQ(rowCount(Grid::Modules), 6);
    EXPECT_EQ(table(Grid::Modules)->state(), data::DataSet::State::Insert);
    mer << QStringLiteral("21||||");
    clickCell(Grid::Modules, 0, 0);
    EXPECT_EQ(rowCount(Grid::Modules), 5);
    expectFiles();
}

// Ctrl+Delete asks first. Answering no keeps four rows, and answering yes removes row 1. The
// cursor stays at index 1, which now holds the row that followed, 11401.
TEST_F(ProgrammerEntry, CtrlDeleteAsksFirst)
{
    clickCell(Grid::Modules, 1, 2);
    auto seen = withModals([&] { key(Qt::Key_Delete, Qt::ControlModifier); }, entry_test::answerDelete(false));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("Delete record?"));
    EXPECT_EQ(rowCount(Grid::Modules), 4);

    seen = withModals([&] { key(Qt::Key_Delete, Qt::ControlModifier); }, entry_test::answerDelete(true));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(rowCount(Grid::Modules), 3);
    EXPECT_EQ(grid(Grid::Modules)->currentIndex().row(), 1);
    EXPECT_EQ(cell(Grid::Modules, 1, 1), QStringLiteral("11401"));
    mer.removeAt(1);
    expectFiles();
}

// One change is stored in the MER row, which is in Edit, and other text is left in an open
// CZESTOTL editor; destroying the shell must post neither, so the files keep their original rows.
TEST_F(ProgrammerEntry, EndingTheProgramDropsRowsStillBeingEdited)
{
    clickCell(Grid::Modules, 0, 4);
    typeOver(QStringLiteral("stored in the row"));
    key(Qt::Key_Return);
    clickCell(Grid::Frequencies, 1, 5);
    typeOver(QStringLiteral("still in its editor"));
    ASSERT_EQ(table(Grid::Modules)->state(), data::DataSet::State::Edit);
    ASSERT_TRUE(editor(Grid::Frequencies));
    shell.reset();
    expectFiles();
}

TEST_F(ProgrammerEntry, HiddenWindowLetsOthersAtTheRowsItEdits)
{
    clickCell(Grid::Modules, 0, 4);
    typeOver(QStringLiteral("tu"));
    key(Qt::Key_Return);
    ASSERT_EQ(table(Grid::Modules)->state(), data::DataSet::State::Edit);
    // A second Table over MER in the same station; its edit must throw data::Failure while the
    // shown window holds the row, and succeed once the window is hidden.
    data::Table other(dir.station());
    other.setTableName(merPath());
    other.open();
    EXPECT_THROW(other.edit(), data::Failure) << "the row is locked while the window shows";
    window->close();
    EXPECT_NO_THROW(other.edit()) << "and free once it is hidden";
    // Ends the second table's own edit, while the window's data set keeps its edit.
    other.cancel();
    EXPECT_EQ(table(Grid::Modules)->state(), data::DataSet::State::Edit) << "the edit itself stays";
}

// A value that a field refuses and the message expected for it; the check appends a period to the
// message.
struct GridRefusal {
    const char* name;
    Grid grid;
    int column;
    const char* typed; // a letter after it is not taken
    const char* message;
};

// Each message names the field by its grid title, as Symb and Częstotl show, and 70000 lies
// outside the SmallInt range that its message states.
const GridRefusal gridRefusals[] = {
    {"SmallIntegerOutOfRange", Grid::Modules, 0, "70000",
     "70000 is not a valid value for field 'SOT'. The allowed range is -32768 to 32767"},
    {"SignsOnlyUnderItsLabel", Grid::Frequencies, 3, "+-", "'+-' is not a valid integer value for field 'Symb'"},
    {"FloatUnderItsLabel", Grid::Frequencies, 4, "1e", "'1e' is not a valid floating point value for field 'Częstotl'"},
    {"FloatWithTwoSigns", Grid::Modules, 1, "--5", "'--5' is not a valid floating point value for field 'TYP'"},
};

class GridRefusals : public ProgrammerEntry, public ::testing::WithParamInterface<GridRefusal> { };

// The value is typed followed by "q", and the editor must keep only the value. Down and Return
// each raise exactly one failure box and leave row 0 in Edit, with the editor shown and holding
// the typed text. Nothing reaches the files, and Esc restores the cell's earlier text.
TEST_P(GridRefusals, RefusedValueKeepsTheRowInEdit)
{
    const GridRefusal& c = GetParam();
    const QString typed = QString::fromUtf8(c.typed);
    const QString before = cell(c.grid, 0, c.column);
    clickCell(c.grid, 0, c.column);
    typeOver(typed + QStringLiteral("q"));
    for (Qt::Key leave : {Qt::Key_Down, Qt::Key_Return}) {
        const auto seen = withModals([&] { key(leave); });
        ASSERT_EQ(seen.size(), 1u) << "one message for one refusal";
        EXPECT_EQ(seen[0].objectName, QStringLiteral("failureBox"));
        EXPECT_EQ(seen[0].text, QString::fromUtf8(c.message) + QLatin1Char('.'));
        EXPECT_EQ(table(c.grid)->state(), data::DataSet::State::Edit);
        EXPECT_EQ(grid(c.grid)->currentIndex().row(), 0);
        ASSERT_TRUE(editor(c.grid));
        EXPECT_TRUE(editor(c.grid)->isVisible());
        EXPECT_EQ(editor(c.grid)->text(), typed);
    }
    expectFiles();
    key(Qt::Key_Escape);
    EXPECT_EQ(table(c.grid)->state(), data::DataSet::State::Browse);
    EXPECT_EQ(cell(c.grid, 0, c.column), before);
}

INSTANTIATE_TEST_SUITE_P(Values, GridRefusals, ::testing::ValuesIn(gridRefusals),
                         [](const ::testing::TestParamInfo<GridRefusal>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
