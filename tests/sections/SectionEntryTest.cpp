/*
 * Drives the section-entry window of a running app::Shell through real clicks and keystrokes and
 * checks the ODCINKI.DBF file it edits against an in-memory copy of the expected rows. The fixture
 * writes a station and a three-row table into a temporary directory, starts the shell and opens
 * the window from the plan window's menu; tests that edit must first call unlock, since the table
 * starts read-only. Each change to the file is mirrored in the fixture's rows, and expectFileHolds
 * compares the file with them, read both by a fresh data set and, where peers run, by
 * python3-dbfread. Other users are played by a second data::Table on its own station, or by a
 * separate worker process.
 */
#include "app/Shell.h"
#include "data/Failure.h"
#include "data/Table.h"
#include "plan/PlanWindow.h"
#include "sections/SectionEntryWindow.h"
#include "tests/sections/EntryTestSupport.h"
#include "tests/shared/WorkerProcess.h"
#include "tests/support/Dbfread.h"
#include "tests/support/Menus.h"
#include "tests/support/Station.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"
#include "ui/DbEdit.h"
#include "ui/DbNavigator.h"
#include "ui/WinFont.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using data::FieldKind;
using entry_test::click;
using testing_support::SeenModal;
using testing_support::withModals;
using Nav = ui::NavigatorButton;

// The section table's columns in the order the station's file has them.
const std::vector<entry_test::Column> fileColumns = {
    {"ODCINEK", FieldKind::Text, 10}, {"SOT", FieldKind::Text, 10},     {"CZEST", FieldKind::SmallInt},
    {"IL_ODB", FieldKind::SmallInt},  {"DLUGOSC", FieldKind::Text, 10}, {"UWAGI", FieldKind::Text, 50},
    {"OD_GR1", FieldKind::Text, 10},  {"U_GR1", FieldKind::Text, 1},    {"G_Z1", FieldKind::Text, 1},
    {"OD_GR2", FieldKind::Text, 10},  {"U_GR2", FieldKind::Text, 1},    {"G_Z2", FieldKind::Text, 1},
    {"OD_GR3", FieldKind::Text, 10},  {"U_GR3", FieldKind::Text, 1},    {"G_Z3", FieldKind::Text, 1},
    {"OD_GR4", FieldKind::Text, 10},  {"U_GR4", FieldKind::Text, 1},    {"G_Z4", FieldKind::Text, 1},
    {"E1", FieldKind::Float},         {"E2", FieldKind::Float},         {"E3", FieldKind::Float},
    {"E4", FieldKind::Float},         {"NAD_EOT", FieldKind::SmallInt},
};

// Maps a column name to its index in fileColumns by a linear search, so row vectors built by
// sectionRow can be indexed by name.
int column(const char* name)
{
    for (size_t i = 0; i < fileColumns.size(); ++i) {
        if (QLatin1String(fileColumns[i].name) == QLatin1String(name))
            return int(i);
    }
    // An unknown name throws instead of returning -1, so a misspelt column fails the test at once
    // rather than indexing out of range.
    throw std::runtime_error(std::string("no column ") + name);
}

// Every value differs from every other, so a box bound to the wrong column shows.
QVariantList sectionRow(int n)
{
    // Builds one row in fileColumns order. For n = 2 it gives "A2", "22", 12, 2, "120", "uwagi
    // A2", then per group g "N<g+1>r2" with the marks a,b / c,d / e,f / g,h, then 201 to 204 for
    // E1 to E4, then 6 for NAD_EOT: 6 + 12 + 4 + 1 = 23 values, one per column.
    const QString s = QString::number(n);
    QVariantList row{
        QStringLiteral("A") + s,      QStringLiteral("2") + s, 10 + n, n, QStringLiteral("1") + s + QStringLiteral("0"),
        QStringLiteral("uwagi A") + s};
    // Each group takes two consecutive letters, so U_GRn and G_Zn never share a value within a
    // row.
    const char marks[] = "abcdefgh";
    for (int g = 0; g < 4; ++g)
        row << QStringLiteral("N%1r%2").arg(g + 1).arg(n) << QString(QLatin1Char(marks[2 * g]))
            << QString(QLatin1Char(marks[2 * g + 1]));
    for (int g = 0; g < 4; ++g)
        row << 100 * n + g + 1;
    row << n + 4;
    return row;
}

// Flattens a row into one comparable string, its values joined by '|'.
QString rowText(const QVariantList& row)
{
    QStringList values;
    for (const QVariant& v : row)
        values << (v.isNull() ? QString() : v.toString());
    return values.join(QLatin1Char('|'));
}

class SectionEntry : public ::testing::Test {
protected:
    // The station and the table must be on disk before start, because the shell reads them when it
    // starts.
    void SetUp() override
    {
        testing_support::writeStation(dir.path());
        for (int n = 1; n <= 3; ++n)
            rows.push_back(sectionRow(n));
        testing_support::writeTable(dir.file(QStringLiteral("ODCINKI.DBF")),
                                    QString::fromLatin1(testing_support::odcinkiLayout), rows);
        start();
    }

    // Also called a second time after shell.reset() to model a new run on the same files.
    void start()
    {
        shell = std::make_unique<app::Shell>(dir.path());
        shell->start();
        window = shell->sectionEntryWindow();
        // Opens the window through the plan window's menu, as a user would, and waits for it to
        // become active so that keys and clicks reach it.
        testing_support::chooseMenu(shell->planWindow(),
                                    {QStringLiteral("TABLICE    "), QStringLiteral("Przegląd odc.")});
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // Picks the programmer's menu entry and answers the prompt it raises by typing the code. It
    // returns every modal seen: one (the prompt) when the table reopens for writing, two when
    // reopening fails and a failure box follows.
    std::vector<SeenModal> unlock()
    {
        return withModals(
            [&] {
                testing_support::chooseMenu(window, {QStringLiteral("Dla programisty"), QStringLiteral("Wpis")});
            },
            entry_test::typeCode(QStringLiteral("mewakul")));
    }

    // Finds a box by its object name; a missing name throws so the test cannot pass by looking at
    // nothing.
    ui::DbEdit* box(const char* name) const
    {
        auto* b = window->findChild<ui::DbEdit*>(QString::fromLatin1(name));
        if (!b)
            throw std::runtime_error(std::string("no box ") + name);
        return b;
    }
    QToolButton* nav(Nav which) const
    {
        return window->findChild<ui::DbNavigator*>(QStringLiteral("DBNavigator"))->button(which);
    }
    // The ten buttons' enabled states, first to refresh, as '1' and '0'.
    QString navStates() const
    {
        QString s;
        for (int i = 0; i < ui::navigatorButtonCount; ++i)
            s += nav(Nav(i))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // Replaces a box's text by typing, as a person does: click, select all, type.
    void type(const char* name, const QString& text)
    {
        ui::DbEdit* b = box(name);
        click(b);
        // Ctrl+A selects the old text so the typed text replaces it.
        QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
        // Typing an empty string would leave the selection in place, so an explicit Delete is what
        // clears the box.
        if (text.isEmpty())
            QTest::keyClick(b, Qt::Key_Delete);
        entry_test::typeText(b, text);
    }
    // Clicks a navigator button while withModals answers any dialog it raises, by default with its
    // default button, and returns what was shown.
    std::vector<SeenModal> press(Nav which, const testing_support::Responder& respond = testing_support::answerDefault)
    {
        return withModals([&] { click(nav(which)); }, respond);
    }
    data::DataSet::State state() const { return window->table()->state(); }

    QString path() const { return dir.file(QStringLiteral("ODCINKI.DBF")); }
    QStringList expectedFile() const
    {
        QStringList out;
        for (const QVariantList& r : rows)
            out << rowText(r);
        return out;
    }
    // The file as a fresh data set and python3-dbfread read it.
    void expectFileHolds(const QStringList& expected) const
    {
        EXPECT_EQ(entry_test::rowsByDataSet(path(), fileColumns), expected) << "read by a fresh data set";
        // The dbfread check runs only where peersRunHere reports true; the fresh data set is
        // always checked.
        if (testing_support::peersRunHere()) {
            EXPECT_EQ(entry_test::rowsByDbfread(path(), fileColumns), expected) << "read by python3-dbfread";
        }
    }

    // The temporary directory holds the station and table files for the whole test, and shell
    // depends on them.
    testing_support::TempDir dir;
    std::vector<QVariantList> rows;
    std::unique_ptr<app::Shell> shell;
    sections::SectionEntryWindow* window = nullptr;
};

// Each box by name and the column it shows.
const std::pair<const char*, const char*> boxes[] = {
    {"EditODCINEK", "ODCINEK"}, {"EditSOT", "SOT"},     {"EditCZEST", "CZEST"}, {"EditIL_ODB", "IL_ODB"},
    {"EditDLUGOSC", "DLUGOSC"}, {"EditUWAGI", "UWAGI"}, {"DBEdit9", "NAD_EOT"}, {"EditU_GR", "U_GR1"},
    {"EditOD_GR", "OD_GR1"},    {"DBEdit1", "G_Z1"},    {"DBEdit5", "E1"},      {"EditU_GR2", "U_GR2"},
    {"EditOD_GR2", "OD_GR2"},   {"DBEdit2", "G_Z2"},    {"DBEdit6", "E2"},      {"EditU_GR3", "U_GR3"},
    {"EditOD_GR3", "OD_GR3"},   {"DBEdit3", "G_Z3"},    {"DBEdit7", "E3"},      {"EditU_GR4", "U_GR4"},
    {"EditOD_GR4", "OD_GR4"},   {"DBEdit4", "G_Z4"},    {"DBEdit8", "E4"},
};

TEST_F(SectionEntry, BoxesShowTheCurrentRowAndFollowTheNavigator)
{
    // At the first row only next, last and refresh are enabled.
    EXPECT_EQ(navStates(), QStringLiteral("0011000001"));
    // Row 0 is checked as opened, row 1 after Next and row 2 after Last; every box must show its
    // own column of that row.
    for (int n : {0, 1, 2}) {
        if (n == 1)
            press(Nav::Next);
        if (n == 2)
            press(Nav::Last);
        for (const auto& [name, col] : boxes)
            EXPECT_EQ(box(name)->text(), rows[size_t(n)][column(col)].toString()) << name << " row " << n;
    }
    // After Last, prior and first are on and next and last off.
    EXPECT_EQ(navStates(), QStringLiteral("1100000001")) << "at the end";
    press(Nav::Prior);
    EXPECT_EQ(box("EditODCINEK")->text(), QStringLiteral("A2"));
    EXPECT_EQ(navStates(), QStringLiteral("1111000001"));
    press(Nav::First);
    EXPECT_EQ(box("EditODCINEK")->text(), QStringLiteral("A1"));
    EXPECT_EQ(navStates(), QStringLiteral("0011000001"));
}

// What the shown window draws in: its boxes and captions in MS Sans Serif 11,
// each caption as large as its text in that font, the close button in bold
// System 11.
TEST_F(SectionEntry, ShownWindowDrawsInItsFonts)
{
    // The expected family is taken from what the font resolves to here, while the pixel size 11 is
    // checked literally.
    const QFontInfo boxFont(ui::winFont(QStringLiteral("MS Sans Serif"), 11));
    const auto expectFont = [](QWidget* w, const QFontInfo& expected, bool bold) {
        const QFontInfo seen(w->font());
        EXPECT_EQ(seen.family(), expected.family()) << w->objectName().toStdString();
        EXPECT_EQ(seen.pixelSize(), 11) << w->objectName().toStdString();
        EXPECT_EQ(seen.bold(), bold) << w->objectName().toStdString();
    };
    for (const auto& entry : boxes)
        expectFont(box(entry.first), boxFont, false);
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // Only widgets named Label... are captions, each of which must be exactly as large as its
        // size hint.
        if (label->objectName().startsWith(QLatin1String("Label"))) {
            expectFont(label, boxFont, false);
            EXPECT_EQ(label->size(), label->sizeHint()) << label->objectName().toStdString();
        }
    }
    expectFont(window->findChild<QPushButton*>(QStringLiteral("BitBtn1")),
               QFontInfo(ui::winFont(QStringLiteral("System"), 11, true)), true);
}

TEST_F(SectionEntry, TabGoesThroughTheBoxesInOrderAndTextBoxesKeepToTheirWidth)
{
    const QStringList order = {"EditODCINEK", "EditSOT", "EditCZEST", "EditIL_ODB", "EditDLUGOSC", "EditU_GR",
                               "EditOD_GR",   "DBEdit1", "EditU_GR2", "EditOD_GR2", "DBEdit2",     "EditU_GR3",
                               "EditOD_GR3",  "DBEdit3", "EditU_GR4", "EditOD_GR4", "DBEdit4",     "EditUWAGI",
                               "DBEdit5",     "DBEdit6", "DBEdit7",   "DBEdit8",    "DBEdit9"};
    // Focus starts in the first box; then Tab is pressed order.size() - 1 times, recording the
    // focused widget each time, so 23 names in all.
    click(box("EditODCINEK"));
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, order);
    // Each maxLength equals its column width in fileColumns: ODCINEK 10, UWAGI 50, U_GR3 1 and
    // G_Z4 (DBEdit4) 1.
    EXPECT_EQ(box("EditODCINEK")->maxLength(), 10);
    EXPECT_EQ(box("EditUWAGI")->maxLength(), 50);
    EXPECT_EQ(box("EditU_GR3")->maxLength(), 1);
    EXPECT_EQ(box("DBEdit4")->maxLength(), 1);
}

TEST_F(SectionEntry, ReadOnlyTableTakesNoTyping)
{
    // The raw file bytes are kept so that any write at all, not only a changed value, is caught.
    const QByteArray before = dir.read(QStringLiteral("ODCINKI.DBF"));
    // Without unlock the table takes no edits, so typing and Tab must change nothing and raise no
    // dialog.
    const auto seen = withModals([&] {
        type("EditUWAGI", QStringLiteral("abc"));
        QTest::keyClick(box("EditUWAGI"), Qt::Key_Backspace);
        type("EditIL_ODB", QStringLiteral("7"));
        QTest::keyClick(box("EditIL_ODB"), Qt::Key_Tab);
    });
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(box("EditUWAGI")->text(), QStringLiteral("uwagi A1"));
    EXPECT_EQ(box("EditIL_ODB")->text(), QStringLiteral("1"));
    EXPECT_EQ(state(), data::DataSet::State::Browse);
    EXPECT_EQ(navStates(), QStringLiteral("0011000001")) << "insert, delete, edit, post and cancel disabled";
    EXPECT_EQ(dir.read(QStringLiteral("ODCINKI.DBF")), before);
}

TEST_F(SectionEntry, NavigatorFollowsEditing)
{
    // Unlocking enables insert, delete and edit in Browse.
    ASSERT_EQ(unlock().size(), 1u);
    EXPECT_EQ(navStates(), QStringLiteral("0011111001"));
    type("EditUWAGI", QStringLiteral("x"));
    EXPECT_EQ(state(), data::DataSet::State::Edit);
    // Typing enters Edit: insert and edit go off, post and cancel on.
    EXPECT_EQ(navStates(), QStringLiteral("0011110111"));
    press(Nav::Post);
    EXPECT_EQ(navStates(), QStringLiteral("1111111001"));
    press(Nav::Insert);
    EXPECT_EQ(navStates(), QStringLiteral("1111110111"));
    // Cancelling the empty insert returns to the posted row, whose text is the "x" posted before.
    press(Nav::Cancel);
    EXPECT_EQ(state(), data::DataSet::State::Browse);
    EXPECT_EQ(box("EditUWAGI")->text(), QStringLiteral("x"));
}

// Which navigator button posts the typed edit: Post directly, or Next, Last and Insert, which post
// on the way.
enum class PostBy { Post, Next, Last, Insert };

struct EditCase {
    const char* name;
    const char* box;
    const char* typed;
    const char* column;
    // The text expected in the file after the post, which differs from typed where the field
    // converts or cuts it: "2.5e3" is stored as 2500, and the twelve letters are cut to the ten of
    // ODCINEK.
    const char* stored;
    PostBy how;
};

const EditCase editCases[] = {
    {"TextPostedByTheNavigator", "EditUWAGI", "Zażółć gęślą jaźń", "UWAGI", "Zażółć gęślą jaźń", PostBy::Post},
    {"SmallIntegerPostedByMovingOn", "EditIL_ODB", "7", "IL_ODB", "7", PostBy::Next},
    {"NegativeSmallIntegerPostedByMovingToTheEnd", "EditCZEST", "-9", "CZEST", "-9", PostBy::Last},
    {"FloatWithAnExponent", "DBEdit5", "2.5e3", "E1", "2500", PostBy::Post},
    {"FloatEmptiedIsBlank", "DBEdit6", "", "E2", "", PostBy::Next},
    {"MarkPostedBeforeAnInsert", "EditU_GR2", "x", "U_GR2", "x", PostBy::Insert},
    {"TextCutToItsColumn", "EditODCINEK", "ABCDEFGHIJKL", "ODCINEK", "ABCDEFGHIJ", PostBy::Post},
};

class SectionEdits : public SectionEntry, public ::testing::WithParamInterface<EditCase> { };

TEST_P(SectionEdits, PostedChangeIsInTheFileAndNothingBefore)
{
    const EditCase& c = GetParam();
    ASSERT_EQ(unlock().size(), 1u);
    // Every case edits the first row, which is current right after unlock.
    const auto typing = withModals([&] { type(c.box, QString::fromUtf8(c.typed)); });
    EXPECT_TRUE(typing.empty());
    EXPECT_EQ(state(), data::DataSet::State::Edit);
    // Before the post only the fresh data set reads the file, to show the edit is held in memory.
    EXPECT_EQ(entry_test::rowsByDataSet(path(), fileColumns), expectedFile()) << "nothing written before the post";

    const Nav button = c.how == PostBy::Post ? Nav::Post
        : c.how == PostBy::Next              ? Nav::Next
        : c.how == PostBy::Last              ? Nav::Last
                                             : Nav::Insert;
    const auto posting = press(button);
    EXPECT_TRUE(posting.empty()) << (posting.empty() ? std::string() : posting[0].text.toStdString());
    // Insert posts the edit and then leaves the table in Insert on a new row, while every other
    // way ends in Browse.
    EXPECT_EQ(state(), c.how == PostBy::Insert ? data::DataSet::State::Insert : data::DataSet::State::Browse);
    // The stored value is written as a string; rowText renders numbers with toString, so "7" and 7
    // compare the same.
    rows[0][column(c.column)] = QString::fromUtf8(c.stored);
    expectFileHolds(expectedFile());
}

INSTANTIATE_TEST_SUITE_P(Boxes, SectionEdits, ::testing::ValuesIn(editCases),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(SectionEntry, BoxesTakeOnlyCharactersThatSuitTheirField)
{
    ASSERT_EQ(unlock().size(), 1u);
    // Each case is typed text and what the box keeps: IL_ODB keeps only digits ("1a2 b" gives
    // "12"), NAD_EOT digits and a sign, E1 a number with a point, UWAGI everything.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"EditIL_ODB", "1a2 b", "12"},
        {"DBEdit9", "x-3,", "-3"},
        {"DBEdit5", "x1.5y", "1.5"},
        {"EditUWAGI", "a1-? ź", "a1-? ź"},
    };
    for (const auto& [name, typed, shown] : cases) {
        type(name, QString::fromUtf8(typed));
        EXPECT_EQ(box(name)->text(), QString::fromUtf8(shown)) << name;
        // Esc gives the box its field back, so leaving it stores nothing
        // ("-3" does not fit NAD_EOT's one place).
        QTest::keyClick(box(name), Qt::Key_Escape);
    }
    // Cancel ends the edit that the first typing started.
    press(Nav::Cancel);
}

TEST_F(SectionEntry, CancelAndEscDropTypedText)
{
    ASSERT_EQ(unlock().size(), 1u);
    type("EditUWAGI", QStringLiteral("zz"));
    // Esc restores a single box but leaves the row in Edit, so later typing continues the same
    // edit.
    QTest::keyClick(box("EditUWAGI"), Qt::Key_Escape);
    EXPECT_EQ(box("EditUWAGI")->text(), QStringLiteral("uwagi A1")) << "Esc gives the box its field back";
    type("EditUWAGI", QStringLiteral("yy"));
    type("EditIL_ODB", QStringLiteral("9"));
    EXPECT_TRUE(press(Nav::Cancel).empty());
    EXPECT_EQ(state(), data::DataSet::State::Browse);
    EXPECT_EQ(box("EditUWAGI")->text(), QStringLiteral("uwagi A1"));
    EXPECT_EQ(box("EditIL_ODB")->text(), QStringLiteral("1"));
    // Moving on after the cancel would post any pending edit; the file must still hold the
    // original rows.
    press(Nav::Next);
    expectFileHolds(expectedFile());
}

TEST_F(SectionEntry, InsertedRowGoesToTheEndOfTheFile)
{
    ASSERT_EQ(unlock().size(), 1u);
    press(Nav::Insert);
    // A new row starts blank in every box.
    for (const auto& [name, col] : boxes)
        EXPECT_EQ(box(name)->text(), QString()) << name;
    type("EditODCINEK", QStringLiteral("NOWY"));
    type("EditSOT", QStringLiteral("22"));
    type("EditCZEST", QStringLiteral("80"));
    type("DBEdit8", QStringLiteral("318800"));
    EXPECT_TRUE(press(Nav::Post).empty());
    EXPECT_EQ(box("EditODCINEK")->text(), QStringLiteral("NOWY"));
    // The expected row starts with 23 null values, the unset columns, and only the four typed
    // columns are filled.
    QVariantList added(int(fileColumns.size()));
    added[column("ODCINEK")] = QStringLiteral("NOWY");
    added[column("SOT")] = QStringLiteral("22");
    added[column("CZEST")] = 80;
    added[column("E4")] = 318800;
    rows.push_back(added);
    expectFileHolds(expectedFile());
}

TEST_F(SectionEntry, DeleteAsksFirstAndGoesOnlyOnOk)
{
    ASSERT_EQ(unlock().size(), 1u);
    press(Nav::Next);
    // The first Delete is answered "no": the row and the file stay as they were.
    auto seen = press(Nav::Delete, entry_test::answerDelete(false));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("Delete record?"));
    EXPECT_EQ(box("EditODCINEK")->text(), QStringLiteral("A2"));
    expectFileHolds(expectedFile());

    seen = press(Nav::Delete, entry_test::answerDelete(true));
    ASSERT_EQ(seen.size(), 1u);
    // After a confirmed delete of A2 the current row becomes A3, and the file loses its second
    // row.
    EXPECT_EQ(box("EditODCINEK")->text(), QStringLiteral("A3"));
    rows.erase(rows.begin() + 1);
    expectFileHolds(expectedFile());
}

// The first focus is on the navigator's panel, and a click on the panel or
// a navigator button leaves the focus in the box being typed in (so a
// refused text gets one box, from the post, not a second one from leaving
// the box: SectionRefusals).
TEST_F(SectionEntry, FirstFocusIsOnThePanelAndTheNavigatorLeavesItInTheBox)
{
    // The focus check comes before unlock, which raises a dialog and moves the focus.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("Panel1"));
    ASSERT_EQ(unlock().size(), 1u);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    type("EditUWAGI", QStringLiteral("x"));
    // Clicks the panel itself at a point inside it, not a child.
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("Panel1")), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(QApplication::focusWidget(), box("EditUWAGI"));
    EXPECT_TRUE(press(Nav::Post).empty());
    EXPECT_EQ(QApplication::focusWidget(), box("EditUWAGI"));
    EXPECT_EQ(state(), data::DataSet::State::Browse);
}

struct RefusalCase {
    const char* name;
    const char* box;
    const char* typed;
    const char* message;
};

const RefusalCase refusals[] = {
    {"SmallIntegerOutOfRange", "EditIL_ODB", "99999",
     "99999 is not a valid value for field 'IL_ODB'. The allowed range is -32768 to 32767"},
    {"SmallIntegerWithASignInside", "EditCZEST", "1-2", "'1-2' is not a valid integer value for field 'CZEST'"},
    {"SignAlone", "DBEdit9", "-", "'-' is not a valid integer value for field 'NAD_EOT'"},
    {"FloatWithoutExponentDigits", "DBEdit5", "1e", "'1e' is not a valid floating point value for field 'E1'"},
    {"FloatWithTwoPoints", "DBEdit7", "1.2.3", "'1.2.3' is not a valid floating point value for field 'E3'"},
    {"NumberWiderThanItsColumn", "EditCZEST", "-12",
     "Value -12 does not fit field 'CZEST' of width 2.\nFile: ODCINKI.DBF"},
};

class SectionRefusals : public SectionEntry, public ::testing::WithParamInterface<RefusalCase> { };

TEST_P(SectionRefusals, RefusedTextKeepsTheRowInEdit)
{
    const RefusalCase& c = GetParam();
    // The table's messages omit the final full stop the failure box shows, so one is added here.
    const QString message = QString::fromUtf8(c.message) + QLatin1Char('.');
    ASSERT_EQ(unlock().size(), 1u);
    type(c.box, QString::fromUtf8(c.typed));
    // Both ways of posting, Post and moving to the next row, must be refused the same way, with
    // one failure box and the row kept in Edit.
    for (Nav way : {Nav::Post, Nav::Next}) {
        const auto seen = press(way);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].objectName, QStringLiteral("failureBox"));
        EXPECT_EQ(seen[0].text, message);
        EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
        EXPECT_EQ(state(), data::DataSet::State::Edit);
        // The current row stays the first one even though Next was pressed.
        EXPECT_EQ(box("EditODCINEK")->text(), QStringLiteral("A1"));
        EXPECT_EQ(box(c.box)->text(), QString::fromUtf8(c.typed)) << "the text stays to be corrected";
    }
    expectFileHolds(expectedFile());
    // Cancel drops the refused text, which otherwise stays pending.
    press(Nav::Cancel);
    EXPECT_EQ(state(), data::DataSet::State::Browse);
}

INSTANTIATE_TEST_SUITE_P(Texts, SectionRefusals, ::testing::ValuesIn(refusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SectionEntry, TableThatCannotOpenAgainStaysClosedUntilTheCodeIsEnteredAgain)
{
    // Moving the file away makes the reopen during unlock fail; the second modal is the failure
    // box after the code prompt.
    ASSERT_TRUE(QFile::rename(path(), dir.file(QStringLiteral("ODCINKI.BAK"))));
    auto seen = unlock();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].objectName, QStringLiteral("failureBox"));
    EXPECT_TRUE(seen[1].text.startsWith(QStringLiteral("Table does not exist."))) << seen[1].text.toStdString();
    EXPECT_FALSE(window->table()->isActive());
    for (const auto& [name, col] : boxes)
        EXPECT_EQ(box(name)->text(), QString()) << name;
    // A closed table disables all ten buttons, including refresh.
    EXPECT_EQ(navStates(), QStringLiteral("0000000000"));
    type("EditUWAGI", QStringLiteral("x"));
    EXPECT_EQ(box("EditUWAGI")->text(), QString());

    // With the file back, entering the code again reopens the table for writing.
    ASSERT_TRUE(QFile::rename(dir.file(QStringLiteral("ODCINKI.BAK")), path()));
    seen = unlock();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(window->table()->canModify());
    EXPECT_EQ(box("EditODCINEK")->text(), QStringLiteral("A1"));
    EXPECT_EQ(navStates(), QStringLiteral("0011111001"));
}

TEST_F(SectionEntry, ClosedWindowKeepsTheRowBeingEdited)
{
    ASSERT_EQ(unlock().size(), 1u);
    type("EditUWAGI", QStringLiteral("kept"));
    // BitBtn1 only hides the window; the same window comes back from the menu with its edit still
    // pending.
    click(window->findChild<QWidget*>(QStringLiteral("BitBtn1")));
    ASSERT_FALSE(window->isVisible());
    testing_support::chooseMenu(shell->planWindow(), {QStringLiteral("TABLICE    "), QStringLiteral("Przegląd odc.")});
    EXPECT_EQ(state(), data::DataSet::State::Edit);
    EXPECT_EQ(box("EditUWAGI")->text(), QStringLiteral("kept"));
    press(Nav::Post);
    rows[0][column("UWAGI")] = QStringLiteral("kept");
    expectFileHolds(expectedFile());
}

// Another workstation's data set: its own descriptor, so its record locks
// and this window's exclude each other as two programs' do.
class OtherUser {
public:
    // The station gets the file's directory, so it opens the same ODCINKI.DBF as the window.
    explicit OtherUser(const QString& path) : station(QFileInfo(path).absolutePath(), testing_support::platformFiles())
    {
        table.setTableName(path);
        uwagi = table.addField(QStringLiteral("UWAGI"), FieldKind::Text, 50);
        table.open();
    }
    // The station is declared before table because table's initializer takes it; members are built
    // in declaration order, so swapping them would hand table an unbuilt station.
    data::Station station;
    data::Table table{station};
    // The only field this table declares, enough to edit and post the remarks column.
    data::Field* uwagi;
};

TEST_F(SectionEntry, RowEditedElsewhereIsRefusedUntilPostedThere)
{
    ASSERT_EQ(unlock().size(), 1u);
    OtherUser other(path());
    // The other user edits its current row, the first after opening, which is the row the window
    // shows.
    other.table.edit();
    other.uwagi->setAsString(QStringLiteral("tam"));

    // The first key tries to start an edit, meets the other user's lock and shows one failure box;
    // the window stays in Browse with the old text.
    const auto seen = withModals([&] { type("EditUWAGI", QStringLiteral("tu")); });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].objectName, QStringLiteral("failureBox"));
    EXPECT_EQ(seen[0].text, QStringLiteral("Record locked by another user.\nFile: ODCINKI.DBF."));
    EXPECT_EQ(state(), data::DataSet::State::Browse);
    EXPECT_EQ(box("EditUWAGI")->text(), rows[0][column("UWAGI")].toString()) << "the row stays as it was";

    other.table.post();
    // Once the lock is gone, one key at the end starts the edit from the row as now on disk, so
    // "tam" plus "x" gives "tamx".
    QTest::keyClick(box("EditUWAGI"), Qt::Key_End);
    QTest::keyClick(box("EditUWAGI"), Qt::Key_X);
    EXPECT_EQ(state(), data::DataSet::State::Edit);
    EXPECT_EQ(box("EditUWAGI")->text(), QStringLiteral("tamx"))
        << "the edit starts from the row on disk, and the key goes into it";
    type("EditUWAGI", QStringLiteral("tu"));
    EXPECT_TRUE(press(Nav::Post).empty());
    rows[0][column("UWAGI")] = QStringLiteral("tu");
    expectFileHolds(expectedFile());
}

// Another program posts a change to the row the box shows: the first key
// typed then starts the edit, which shows the new text, and goes into it
// where the cursor or the selection stood; none is lost.
TEST_F(SectionEntry, FirstKeyAfterAnotherProgramsChangeGoesIntoTheNewText)
{
    ASSERT_EQ(unlock().size(), 1u);
    // A separate process, so its changes come from another program rather than from this one.
    shared_test::WorkerProcess other(dir.path(), QStringLiteral("B"));
    ASSERT_EQ(other.call(QStringLiteral("open ODCINKI.DBF")), QStringLiteral("ok"));
    struct Case {
        const char* name;
        // The cursor or selection is placed in the old text, before the other program's post.
        std::function<void(ui::DbEdit*)> place; // the cursor or selection, before the change
        const char* posted;                     // the other program's text
        const char* shown;                      // the box after one key
    };
    const Case cases[] = {
        {"cursor at the end", [](ui::DbEdit* b) { QTest::keyClick(b, Qt::Key_End); }, "z drugiego", "z drugiegox"},
        {"all selected", [](ui::DbEdit* b) { QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier); }, "inny tekst", "x"},
        {"cursor at the start", [](ui::DbEdit* b) { QTest::keyClick(b, Qt::Key_Home); }, "trzeci", "xtrzeci"},
        {"cursor inside", [](ui::DbEdit* b) { b->setCursorPosition(2); }, "czwarty", "czxwarty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::DbEdit* uwagi = box("EditUWAGI");
        click(uwagi);
        c.place(uwagi);
        // Selects row 0 in the worker, edits, sets UWAGI and posts; each command must answer "ok".
        for (const QString& command :
             {QStringLiteral("row 0"), QStringLiteral("edit"),
              QStringLiteral("set UWAGI %1").arg(QString::fromUtf8(c.posted)), QStringLiteral("post")})
            ASSERT_EQ(other.call(command), QStringLiteral("ok")) << command.toStdString();
        QTest::keyClick(uwagi, Qt::Key_X);
        EXPECT_EQ(state(), data::DataSet::State::Edit);
        EXPECT_EQ(uwagi->text(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(press(Nav::Post).empty());
        // Reads only the UWAGI column; value(0) takes the first row's text, an empty string if
        // none was read.
        EXPECT_EQ(entry_test::rowsByDataSet(path(), {{"UWAGI", FieldKind::Text, 50}}).value(0),
                  QString::fromUtf8(c.shown));
    }
}

// A hidden window keeps its edit but lets others at the row; its post then
// goes through only over the record its edit started from.
TEST_F(SectionEntry, HiddenWindowLetsOthersAtTheRowItEdits)
{
    ASSERT_EQ(unlock().size(), 1u);
    type("EditUWAGI", QStringLiteral("tu"));
    OtherUser other(path());
    // While the window is shown and editing, it holds the row, so the other user's edit throws.
    EXPECT_THROW(other.table.edit(), data::Failure);

    // Hiding the window lets the other user edit and post the same row.
    click(window->findChild<QWidget*>(QStringLiteral("BitBtn1")));
    other.table.edit();
    other.uwagi->setAsString(QStringLiteral("tam"));
    other.table.post();

    testing_support::chooseMenu(shell->planWindow(), {QStringLiteral("TABLICE    "), QStringLiteral("Przegląd odc.")});
    EXPECT_EQ(box("EditUWAGI")->text(), QStringLiteral("tu"));
    // The post is refused because the record differs from the one the edit started from; the
    // window keeps the edit and the file keeps "tam".
    const auto seen = press(Nav::Post);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("Couldn't perform the edit because another user changed the record."));
    EXPECT_EQ(state(), data::DataSet::State::Edit);
    rows[0][column("UWAGI")] = QStringLiteral("tam");
    expectFileHolds(expectedFile());
    // The other user can edit again right after the refusal, which means the refused post left no
    // lock behind.
    EXPECT_NO_THROW({
        other.table.edit();
        other.table.cancel();
    }) << "the refusal holds no lock";

    // Cancel rereads the row, so the box shows the other user's text, and a new edit from there
    // posts normally.
    press(Nav::Cancel);
    EXPECT_EQ(box("EditUWAGI")->text(), QStringLiteral("tam")) << "cancel shows the row as it is now";
    type("EditUWAGI", QStringLiteral("tu"));
    press(Nav::Post);
    rows[0][column("UWAGI")] = QStringLiteral("tu");
    expectFileHolds(expectedFile());
}

TEST_F(SectionEntry, PostedEditSurvivesTheNextStartAndAnUnpostedOneIsDropped)
{
    ASSERT_EQ(unlock().size(), 1u);
    type("EditUWAGI", QStringLiteral("posted"));
    // Next posts "posted"; the second typing starts an edit on row two that is never posted.
    press(Nav::Next);
    type("EditUWAGI", QStringLiteral("unposted"));
    // Destroying the shell ends the run; only the posted edit may be in the file.
    shell.reset();
    rows[0][column("UWAGI")] = QStringLiteral("posted");
    expectFileHolds(expectedFile());

    // A new run reads the same files and starts again from the first row, read-only.
    start();
    EXPECT_EQ(box("EditUWAGI")->text(), QStringLiteral("posted"));
    EXPECT_FALSE(window->table()->canModify()) << "a new run starts locked";
}

} // namespace
