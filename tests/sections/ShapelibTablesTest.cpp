// A station whose three tables shapelib wrote, as tools built on it (GIS
// programs) write them: a missing number is asterisks filling its field, the
// language driver is 0x57 ("ANSI") and the Polish texts are Windows-1250.
// The data sets read what dbfread reads in Windows-1250, every window shows
// it, and a Polish text typed into it is written so.

#include "app/Shell.h"
#include "data/DbfFile.h"
#include "data/MdxIndex.h"
#include "data/Table.h"
#include "data/Win1250.h"
#include "eot/FinderWindow.h"
#include "plan/PlanWindow.h"
#include "sections/ProgrammerEntryWindow.h"
#include "sections/ReviewWindow.h"
#include "sections/SectionEntryWindow.h"
#include "tests/sections/EntryTestSupport.h"
#include "tests/support/Menus.h"
#include "tests/support/Modal.h"
#include "tests/support/Station.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"
#include "ui/ClickLabel.h"
#include "ui/DbEdit.h"
#include "ui/DbGrid.h"
#include "ui/DbNavigator.h"
#include "ui/RadioGroup.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using data::FieldKind;
using entry_test::Column;
using testing_support::TempDir;

// The table `name` in `dir` made anew by shapelib (shapefil's DBFCreate and
// its writes) with the columns of `layout` and `rows` (a null value is
// shapelib's missing number).
void writeByShapelib(const TempDir& dir, const QString& name, const char* layout, const std::vector<QVariantList>& rows)
{
    // Each field of the layout string becomes a header column of the form "NAME T W D" (name, type
    // letter, width, decimals), and the columns are joined by tabs into the first line of
    // rows.txt, which the program named by OBW_SHP_TABLE reads.
    QStringList columns;
    for (const data::DbfField& f : data::DbfField::listFrom(QString::fromLatin1(layout)))
        columns << QStringLiteral("%1 %2 %3 %4").arg(f.name).arg(QLatin1Char(f.type)).arg(f.width).arg(f.decimals);
    QString text = columns.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const QVariantList& row : rows) {
        // A row line is a space followed by a tab and a value for every column, so a null QVariant
        // gives an empty field; for example, {22, null, "N"} becomes " \t22\t\tN\n", and that
        // empty field is what shapelib writes as its missing number.
        text += QLatin1Char(' ');
        for (const QVariant& v : row)
            text += QLatin1Char('\t') + v.toString();
        text += QLatin1Char('\n');
    }
    // The whole text, header line included, is encoded in Windows-1250, so the Polish remarks
    // reach the helper in the encoding the tables are meant to hold.
    dir.write(QStringLiteral("rows.txt"), data::Win1250::encode(text));
    // shapelib names the table it makes in lower case.
    const QString made = dir.file(name.toLower());
    QProcess shapelib;
    // The helper is given the row file and the lower-case target name; a timeout after 60 seconds
    // or a nonzero exit fails the setup and prints the helper's standard error.
    shapelib.start(QStringLiteral(OBW_SHP_TABLE), {dir.file(QStringLiteral("rows.txt")), made});
    ASSERT_TRUE(shapelib.waitForFinished(60000) && shapelib.exitCode() == 0)
        << shapelib.readAllStandardError().toStdString();
    // QFile::rename does not overwrite an existing file, so any table already under the upper-case
    // name is removed first.
    QFile::remove(dir.file(name));
    ASSERT_TRUE(QFile::rename(made, dir.file(name)));
}

// shapelib makes no index: the frequency table gets its production index
// over C_OZN here, as the program's own would, its language driver kept.
void indexFrequencies(const TempDir& dir)
{
    const QString path = dir.file(QStringLiteral("CZESTOTL.DBF"));
    QByteArray bytes = dir.read(QStringLiteral("CZESTOTL.DBF"));
    // In the dBase header, byte 28 holds the table flags, and 1 marks that a production .MDX index
    // belongs to the table; it is set before the open so the table is read as indexed.
    bytes[28] = 1;
    dir.write(QStringLiteral("CZESTOTL.DBF"), bytes);
    const auto file = data::DbfFile::open(path, testing_support::platformFiles());
    std::vector<QByteArray> records;
    // The scanner hands out each record's raw bytes, and each record is copied out at the file's
    // record length before the next call.
    data::DbfFile::Scanner scan(*file);
    while (const char* r = scan.next())
        records.emplace_back(r, file->recordLength());
    // Any index already in the folder is removed so that create writes the new one from scratch.
    QFile::remove(dir.file(QStringLiteral("CZESTOTL.MDX")));
    // The index is built over C_OZN alone from the scanned records, and it is given the table's
    // own language driver so that the index matches the table's 0x57.
    data::MdxIndex::create(dir.file(QStringLiteral("CZESTOTL.MDX")), file->fields(), {QStringLiteral("C_OZN")}, records,
                           *testing_support::platformFiles(), file->languageDriver());
}

// These are the columns the first test compares between the program's data set and dbfread; only
// the text columns carry a third value, their width.
const std::vector<Column> shapelibMer = {{"SOT", FieldKind::SmallInt},
                                         {"TYP", FieldKind::Float},
                                         {"R", FieldKind::Text, 1},
                                         {"EOT", FieldKind::Text, 3},
                                         {"UWAGI", FieldKind::Text, 20}};
const std::vector<Column> shapelibCzestotl = {{"EOT", FieldKind::Text, 3},    {"SOT", FieldKind::SmallInt},
                                              {"NR", FieldKind::SmallInt},    {"C_OZN", FieldKind::SmallInt},
                                              {"CZESTOTL", FieldKind::Float}, {"KOLOR", FieldKind::Text, 20}};
const std::vector<Column> shapelibOdcinki = {{"ODCINEK", FieldKind::Text, 10}, {"SOT", FieldKind::Text, 10},
                                             {"CZEST", FieldKind::SmallInt},   {"IL_ODB", FieldKind::SmallInt},
                                             {"UWAGI", FieldKind::Text, 50},   {"E1", FieldKind::Float},
                                             {"E2", FieldKind::Float},         {"NAD_EOT", FieldKind::SmallInt}};

// The fixture writes a whole station and then replaces its three tables with tables made by
// shapelib; the shell is created and started only after that, so every window it opens reads the
// shapelib tables.
class ShapelibTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::writeStation(dir.path());
        // The second MER row has no TYP, so shapelib writes asterisks there; the tests later
        // expect that row to show the type as blank.
        writeByShapelib(dir, QStringLiteral("MER.DBF"), testing_support::merLayout,
                        {{21, 11702, QStringLiteral("N"), QStringLiteral("3-7"), QStringLiteral("nadajnik żółty")},
                         {22, QVariant(), QStringLiteral("N"), QStringLiteral("3-7"), QStringLiteral("bez typu")},
                         {21, 11401, QStringLiteral("O"), QStringLiteral("3-7"), QStringLiteral("odbiornik")},
                         {22, 11403, QStringLiteral("O"), QStringLiteral("3-7"), QStringLiteral("Łąka")}});
        // The third frequency row (SOT 22, C_OZN 10) has no frequency; the grid test reads it back
        // as an empty cell.
        writeByShapelib(dir, QStringLiteral("CZESTOTL.DBF"), testing_support::czestotlLayout,
                        {{QStringLiteral("3-7"), 21, 1, 15, 1580, QStringLiteral("niebieski")},
                         {QStringLiteral("3-7"), 21, 3, 21, 2170, QStringLiteral("czerwony")},
                         {QStringLiteral("3-7"), 22, 2, 10, QVariant(), QStringLiteral("szary")}});
        // This must run after CZESTOTL.DBF has been written, because writeByShapelib replaces the
        // table file and shapelib makes no index.
        indexFrequencies(dir);
        // Section ITA has its second E value missing ({510210, null}), so the review shows 510210
        // and leaves the next field empty.
        writeByShapelib(dir, QStringLiteral("ODCINKI.DBF"), testing_support::odcinkiLayout,
                        {testing_support::section(QStringLiteral("ITA"), QStringLiteral("21"), 21, 5,
                                                  {QStringLiteral("Iz1"), QStringLiteral("Iz2")}, {510210, QVariant()},
                                                  1, QStringLiteral("120"), QStringLiteral("zwrotnica żółta")),
                         testing_support::section(QStringLiteral("Iz1"), QStringLiteral("22"), 10, QVariant(),
                                                  {QStringLiteral("ITA")}, {318800}, QVariant())});
        shell = std::make_unique<app::Shell>(dir.path());
        shell->start();
    }

    QString path(const char* table) const { return dir.file(QString::fromLatin1(table)); }

    TempDir dir;
    std::unique_ptr<app::Shell> shell;
};

TEST_F(ShapelibTables, ReadAsDbfreadReadsThemInWindows1250)
{
    // Each of the three tables must carry language driver 0x57 at header byte 29 and must hold at
    // least one field of asterisks, which shows that the missing numbers really are in shapelib's
    // form.
    for (const char* table : {"MER.DBF", "CZESTOTL.DBF", "ODCINKI.DBF"}) {
        SCOPED_TRACE(table);
        const QByteArray bytes = dir.read(QString::fromLatin1(table));
        EXPECT_EQ(quint8(bytes[29]), 0x57);
        EXPECT_TRUE(bytes.contains("******")) << "a missing number written as asterisks";
    }
    EXPECT_EQ(entry_test::rowsByDataSet(path("MER.DBF"), shapelibMer),
              entry_test::rowsByDbfread(path("MER.DBF"), shapelibMer, QStringLiteral("cp1250")));
    EXPECT_EQ(entry_test::rowsByDataSet(path("CZESTOTL.DBF"), shapelibCzestotl),
              entry_test::rowsByDbfread(path("CZESTOTL.DBF"), shapelibCzestotl, QStringLiteral("cp1250")));
    EXPECT_EQ(entry_test::rowsByDataSet(path("ODCINKI.DBF"), shapelibOdcinki),
              entry_test::rowsByDbfread(path("ODCINKI.DBF"), shapelibOdcinki, QStringLiteral("cp1250")));
    // Rows come back as fields joined by '|', so the empty field between "22" and "N" is the
    // missing TYP of the second MER row.
    EXPECT_EQ(entry_test::rowsByDataSet(path("MER.DBF"), shapelibMer).value(1), QStringLiteral("22||N|3-7|bez typu"));
}

// The finder looks the missing type up as blank: "MER-0/…", as for a module
// row without a type.
TEST_F(ShapelibTables, FinderShowsAMissingTypeAsNone)
{
    // The menu caption includes its trailing spaces, because the menu path is matched against the
    // caption as it stands.
    testing_support::chooseMenu(shell->planWindow(), {QStringLiteral("TABLICE    "), QStringLiteral("EOT")});
    eot::FinderWindow* finder = shell->finderWindow();
    auto* transmitter = finder->findChild<ui::RadioGroup*>(QStringLiteral("Rn"));
    // The check on the caption guards the index: the test depends on item 7 being the 10000
    // button.
    QRadioButton* tenKilohertz = transmitter->item(7);
    ASSERT_EQ(tenKilohertz->text(), QStringLiteral("10000"));
    // The click lands 6 pixels from the left edge at half the button's height, so it falls on the
    // button itself rather than on the group.
    QTest::mouseClick(tenKilohertz, Qt::LeftButton, {}, QPoint(6, tenKilohertz->height() / 2));
    QTest::mouseClick(finder->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    // After the lookup started by Button1, Edit1 holds the EOT found and Edit2 holds the MER
    // reference, in which the missing type shows as 0.
    EXPECT_EQ(finder->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QStringLiteral("EOT-6100"));
    EXPECT_EQ(finder->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text(), QStringLiteral("MER-0/2"));
}

// The review shows the Polish remark and leaves the missing EOT number empty.
TEST_F(ShapelibTables, ReviewShowsPolishTextsAndMissingNumbersEmpty)
{
    // Clicking marker 1 opens the review of section ITA, the section whose values are checked
    // below.
    QTest::mouseClick(shell->planWindow()->marker(1), Qt::LeftButton, {}, QPoint(5, 5));
    sections::ReviewWindow* review = shell->reviewWindow();
    ASSERT_TRUE(review->isVisible());
    // A named control may be either an edit or a label, so the edit is tried first and the label
    // text is used otherwise.
    const auto shown = [review](const char* name) {
        if (const auto* edit = review->findChild<QLineEdit*>(QString::fromLatin1(name)))
            return edit->text();
        return review->findChild<QLabel*>(QString::fromLatin1(name))->text();
    };
    EXPECT_EQ(shown("DBText1"), QStringLiteral("ITA"));
    EXPECT_EQ(shown("DBEdit5"), QStringLiteral("zwrotnica żółta"));
    EXPECT_EQ(shown("DBText2"), QStringLiteral("510210"));
    EXPECT_EQ(shown("DBEdit8"), QStringLiteral("Iz2"));
    // DBText3 stays empty because it stands for ITA's missing second E value.
    EXPECT_EQ(shown("DBText3"), QString());
    // 2170 is the frequency of the CZESTOTL row with SOT 21 and C_OZN 21.
    EXPECT_EQ(shown("DBEdit1"), QStringLiteral("2170"));
}

// The programmer's grids show a missing number as an empty cell.
TEST_F(ShapelibTables, GridsShowMissingNumbersAsEmptyCells)
{
    testing_support::chooseMenu(shell->planWindow(), {QStringLiteral("TABLICE    "), QStringLiteral("EOT")});
    // withModals runs the menu choice, answers the dialog that pops up by typing the code, and
    // returns the dialogs it saw; exactly one dialog is expected.
    const auto seen = testing_support::withModals(
        [&] {
            testing_support::chooseMenu(shell->finderWindow(),
                                        {QStringLiteral("Dla programisty"), QStringLiteral("Wpis")});
        },
        entry_test::typeCode(QStringLiteral("736294")));
    ASSERT_EQ(seen.size(), 1u);
    sections::ProgrammerEntryWindow* window = shell->programmerEntryWindow();
    // A cell is read as the string its grid's model returns for the default role, so a missing
    // number shows as an empty string.
    const auto cell = [window](const char* grid, int row, int column) {
        const QAbstractItemModel* model = window->findChild<ui::DbGrid*>(QString::fromLatin1(grid))->model();
        return model->data(model->index(row, column)).toString();
    };
    // DBGrid2: SOT, TYP, R, EOT, UWAGI; DBGrid1: EOT, SOT, NR, Symb, Częstotl, KOLOR.
    EXPECT_EQ(cell("DBGrid2", 1, 0), QStringLiteral("22"));
    EXPECT_EQ(cell("DBGrid2", 1, 1), QString());
    EXPECT_EQ(cell("DBGrid2", 3, 4), QStringLiteral("Łąka"));
    // In row 2 of the frequency grid, the symbol 10 is present while the frequency beside it is
    // missing.
    EXPECT_EQ(cell("DBGrid1", 2, 3), QStringLiteral("10"));
    EXPECT_EQ(cell("DBGrid1", 2, 4), QString());
    EXPECT_EQ(cell("DBGrid1", 1, 4), QStringLiteral("2170"));
}

// "Łąka1" typed into the section entry window is stored in Windows-1250,
// the language driver as it was, and dbfread reads it back so.
TEST_F(ShapelibTables, PolishTextTypedInIsWrittenAsWindows1250)
{
    testing_support::chooseMenu(shell->planWindow(), {QStringLiteral("TABLICE    "), QStringLiteral("Przegląd odc.")});
    sections::SectionEntryWindow* window = shell->sectionEntryWindow();
    // The window must be active before its menu is chosen, or the menu choice would not reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const auto unlocked = testing_support::withModals(
        [&] {
            testing_support::chooseMenu(window, {QStringLiteral("Dla programisty"), QStringLiteral("Wpis")});
        },
        entry_test::typeCode(QStringLiteral("mewakul")));
    ASSERT_EQ(unlocked.size(), 1u);
    auto* uwagi = window->findChild<ui::DbEdit*>(QStringLiteral("EditUWAGI"));
    entry_test::click(uwagi);
    // Ctrl+A selects the remark already in the field, so the typed text replaces it instead of
    // being appended.
    QTest::keyClick(uwagi, Qt::Key_A, Qt::ControlModifier);
    entry_test::typeText(uwagi, QStringLiteral("Łąka1"));
    // Posting must raise no dialog; any dialog would mean the write failed or asked something.
    const auto posted = testing_support::withModals([&] {
        entry_test::click(
            window->findChild<ui::DbNavigator*>(QStringLiteral("DBNavigator"))->button(ui::NavigatorButton::Post));
    });
    EXPECT_TRUE(posted.empty());
    const QByteArray bytes = dir.read(QStringLiteral("ODCINKI.DBF"));
    // Posting must leave the language driver at 0x57 rather than rewrite it to the program's own.
    EXPECT_EQ(quint8(bytes[29]), 0x57);
    EXPECT_TRUE(bytes.contains(data::Win1250::encode(QStringLiteral("Łąka1"))));
    // The edited section is the first record, so dbfread's first UWAGI value must be the typed
    // text.
    EXPECT_EQ(entry_test::rowsByDbfread(path("ODCINKI.DBF"), {{"UWAGI", FieldKind::Text, 50}}, QStringLiteral("cp1250"))
                  .value(0),
              QStringLiteral("Łąka1"));
}

} // namespace
