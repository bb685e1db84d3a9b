// What the data-entry windows' changes leave in the change history, and
// what a person sees when the history cannot be written.

#include "app/Shell.h"
#include "data/Table.h"
#include "eot/FinderWindow.h"
#include "history/Author.h"
#include "plan/PlanWindow.h"
#include "sections/ProgrammerEntryWindow.h"
#include "sections/SectionEntryWindow.h"
#include "tests/sections/EntryTestSupport.h"
#include "tests/support/Menus.h"
#include "tests/support/Station.h"
#include "tests/support/TempDir.h"
#include "ui/DbEdit.h"
#include "ui/DbGrid.h"
#include "ui/DbNavigator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using data::FieldKind;
using entry_test::click;
using testing_support::withModals;
using Nav = ui::NavigatorButton;

// HISTORIA.DBF's columns as these tests read them. REKORD is a float, yet the expected rows show
// it whole, as in "|1|".
const std::vector<entry_test::Column> historyColumns = {
    {"KTO", FieldKind::Text, 32},   {"HOST", FieldKind::Text, 64}, {"TABELA", FieldKind::Text, 12},
    {"REKORD", FieldKind::Float},   {"POLE", FieldKind::Text, 10}, {"BYLO", FieldKind::Text, 100},
    {"JEST", FieldKind::Text, 100},
};

// Each test gets a fresh temp folder with a written station and a started shell, and reads the
// history back from that folder.
class EntryHistory : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::writeStation(dir.path());
        shell = std::make_unique<app::Shell>(dir.path());
        shell->start();
    }

    // Opens the section window from the plan's menu and unlocks it with the section code. Exactly
    // one modal, the prompt, is expected, since a refusal box would make two.
    sections::SectionEntryWindow* sectionEntry()
    {
        sections::SectionEntryWindow* window = shell->sectionEntryWindow();
        testing_support::chooseMenu(shell->planWindow(),
                                    {QStringLiteral("TABLICE    "), QStringLiteral("Przegląd odc.")});
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        const auto seen = withModals(
            [&] {
                testing_support::chooseMenu(window, {QStringLiteral("Dla programisty"), QStringLiteral("Wpis")});
            },
            entry_test::typeCode(QStringLiteral("mewakul")));
        EXPECT_EQ(seen.size(), 1u);
        return window;
    }
    static ui::DbEdit* box(QWidget* window, const char* name)
    {
        return window->findChild<ui::DbEdit*>(QString::fromLatin1(name));
    }
    static void type(QWidget* window, const char* name, const QString& text)
    {
        ui::DbEdit* b = box(window, name);
        click(b);
        // Ctrl+A selects the box's text, so the typed text replaces it instead of being added to
        // it.
        QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
        entry_test::typeText(b, text);
    }
    // Clicks one navigator button and returns every modal raised meanwhile. respond answers each
    // of them, with the default answer unless a test passes its own.
    static std::vector<testing_support::SeenModal>
    press(QWidget* window, Nav which, const testing_support::Responder& respond = testing_support::answerDefault)
    {
        auto* button = window->findChild<ui::DbNavigator*>(QStringLiteral("DBNavigator"))->button(which);
        return withModals([&] { click(button); }, respond);
    }

    QString historyPath() const { return dir.file(QStringLiteral("HISTORIA.DBF")); }
    QStringList recorded() const
    {
        // With no history file yet, recorded() gives an empty list instead of trying to read a
        // missing file.
        return QFile::exists(historyPath()) ? entry_test::rowsByDataSet(historyPath(), historyColumns) : QStringList();
    }
    // The "user|host|" that starts every history row.
    static QString who()
    {
        const history::Author a = history::Author::current();
        return a.user + QLatin1Char('|') + a.host + QLatin1Char('|');
    }

    testing_support::TempDir dir;
    std::unique_ptr<app::Shell> shell;
};

TEST_F(EntryHistory, SectionEditsInsertsAndDeletesAreRecorded)
{
    sections::SectionEntryWindow* window = sectionEntry();
    // The old UWAGI text is taken before typing, since the history row holds both the old value
    // and the new one.
    const QString was = box(window, "EditUWAGI")->text();
    type(window, "EditUWAGI", QStringLiteral("Zażółć"));
    EXPECT_TRUE(press(window, Nav::Post).empty());
    // An edit is one row: table, record 1, field, old value, new value.
    EXPECT_EQ(recorded(),
              QStringList({who() + QStringLiteral("ODCINKI.DBF|1|UWAGI|") + was + QStringLiteral("|Zażółć")}));

    EXPECT_TRUE(press(window, Nav::Insert).empty());
    type(window, "EditODCINEK", QStringLiteral("Iz99"));
    EXPECT_TRUE(press(window, Nav::Post).empty());
    // The expected record number is currentRecno() + 1, taken right after the post while the new
    // record is current.
    const qint64 added = window->table()->currentRecno() + 1;
    QStringList rows = recorded();
    ASSERT_EQ(rows.size(), 2) << "an insert is one row, with the section's name";
    // An insert's row has "(dodano)" as its field, an empty old value, and the section's name as
    // the new value.
    EXPECT_EQ(rows.last(), who() + QStringLiteral("ODCINKI.DBF|%1|(dodano)||ODCINEK „Iz99”").arg(added));

    EXPECT_EQ(press(window, Nav::Delete, entry_test::answerDelete(true)).size(), 1u);
    rows = recorded();
    ASSERT_EQ(rows.size(), 3) << "so is a delete";
    // A delete is the mirror of an insert. It has the same record number and "(usunięto)", with
    // the name as the old value and an empty new value.
    EXPECT_EQ(rows.last(), who() + QStringLiteral("ODCINKI.DBF|%1|(usunięto)|ODCINEK „Iz99”|").arg(added));

    EXPECT_TRUE(press(window, Nav::Edit).empty());
    type(window, "EditUWAGI", QStringLiteral("porzucone"));
    EXPECT_TRUE(press(window, Nav::Cancel).empty());
    // Cancel leaves the count as it was after the delete.
    EXPECT_EQ(recorded().size(), rows.size()) << "a cancelled edit records nothing";
}

TEST_F(EntryHistory, ProgrammersGridChangesAreRecorded)
{
    // The programmer's window opens from the finder, which the plan's "EOT" entry shows, after the
    // programmer's code.
    testing_support::chooseMenu(shell->planWindow(), {QStringLiteral("TABLICE    "), QStringLiteral("EOT")});
    withModals(
        [&] {
            testing_support::chooseMenu(shell->finderWindow(),
                                        {QStringLiteral("Dla programisty"), QStringLiteral("Wpis")});
        },
        entry_test::typeCode(QStringLiteral("736294")));
    sections::ProgrammerEntryWindow* window = shell->programmerEntryWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    data::Table* modules = window->modules();
    modules->first();
    const QString was = modules->fieldByName(QStringLiteral("UWAGI"))->asString();
    ui::DbGrid* grid = window->findChild<ui::DbGrid*>(QStringLiteral("DBGrid2"));
    // Cell (0, 4) of DBGrid2 is the first module's UWAGI; the click goes to its centre on the
    // viewport.
    const QModelIndex uwagi = grid->model()->index(0, 4);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(uwagi).center());
    const auto seen = withModals([&] {
        // The first key opens the cell's editor, the others go to it.
        for (const QChar c : QStringLiteral("nowe"))
            entry_test::typeText(QApplication::focusWidget(), QString(c));
        // Return closes the cell's editor and Down leaves the row. The history is checked after
        // both, with the grid then on row 1.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    });
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(recorded(), QStringList({who() + QStringLiteral("MER.DBF|1|UWAGI|") + was + QStringLiteral("|nowe")}));

    // Ctrl+Delete on the second row: one row, with the columns the finder
    // looks a module up by.
    ASSERT_EQ(grid->currentIndex().row(), 1);
    const auto asked =
        withModals([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ControlModifier); },
                   entry_test::answerDelete(true));
    EXPECT_EQ(asked.size(), 1u);
    // value(1) is the second history row: record 2 deleted, with SOT, R and EOT as its old value
    // and an empty new value.
    EXPECT_EQ(recorded().value(1), who() + QStringLiteral("MER.DBF|2|(usunięto)|SOT „22”, R „N”, EOT „3-7”|"));
}

// The change stays in the table and on screen; the failure box says the
// history missed it.
TEST_F(EntryHistory, HistoryThatCannotBeWrittenIsSaidAndTheChangeStays)
{
    // A folder named HISTORIA.DBF takes the history file's place, so the history cannot be
    // written.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("HISTORIA.DBF")));
    sections::SectionEntryWindow* window = sectionEntry();
    type(window, "EditUWAGI", QStringLiteral("zapisane"));
    const auto seen = press(window, Nav::Post);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].objectName, QStringLiteral("failureBox"));
    EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(
        seen[0].text.startsWith(QStringLiteral("Zmiana w tabeli ODCINKI.DBF została zapisana, ale nie udało się jej "
                                               "zapisać w historii zmian HISTORIA.DBF:\n")))
        << seen[0].text.toStdString();
    // The table is back in Browse despite the failure box, so the post went through.
    EXPECT_EQ(window->table()->state(), data::DataSet::State::Browse);
    EXPECT_EQ(box(window, "EditUWAGI")->text(), QStringLiteral("zapisane"));
    // A fresh data set reads the file, so this checks what is on disk, not what is on screen.
    const QStringList rows =
        entry_test::rowsByDataSet(dir.file(QStringLiteral("ODCINKI.DBF")), {{"UWAGI", FieldKind::Text, 50}});
    EXPECT_EQ(rows.value(0), QStringLiteral("zapisane"));
}

} // namespace
