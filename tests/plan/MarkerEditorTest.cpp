/*
 * Drives the station plan's marker editor through its menu, toolbar, mouse and keys, and checks
 * the widgets, the window title and the PLANY.DBF and ZNACZNIK.DBF tables. Every action that can
 * open a window runs inside withModals, and each modal is answered by its object name.
 * MarkerEditing adds helpers to the OwnStation fixture: startEditing opens editing through the
 * code prompt, clickBar presses a toolbar action, drag moves a marker as a mouse would, and
 * tablesRows flattens both tables to text. The tests cover a refused code; moving, deleting and
 * adding markers and a plan, then saving and restarting; discarding on cancel or Esc; and the
 * shipped layout saved unchanged and redrawn to the pixel.
 */
#include "plan/MarkerEditor.h"
#include "tests/plan/OwnStation.h"
#include "tests/support/Dbfread.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace plan_test;

// How the test answers each window that comes up, by its object name.
using Answers = std::map<QString, std::function<void(QWidget*)>>;

// Builds the Responder for withModals: each modal is looked up by objectName and given its answer,
// and windows with no entry get answerDefault. The map is captured by value, so the lambda stays
// valid after the caller's map is gone.
testing_support::Responder answering(const Answers& answers)
{
    return [answers](QWidget* modal) {
        const auto it = answers.find(modal->objectName());
        if (it != answers.end())
            it->second(modal);
        else
            testing_support::answerDefault(modal);
    };
}

// Types into a dialog's line edit and presses Enter, as a person does.
void typeAndEnter(QLineEdit* edit, const QString& text)
{
    // Selecting everything first makes the typed text replace whatever the edit already holds.
    edit->setFocus();
    edit->selectAll();
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            // An ASCII character goes through keyClick as an ordinary key.
            QTest::keyClick(edit, c.toLatin1());
            continue;
        }
        // A key of a Polish keyboard: QTest knows ASCII keys only.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
    // Enter submits the dialog, as a person finishing input would.
    QTest::keyClick(edit, Qt::Key_Return);
}

std::function<void(QWidget*)> typeCode(const QString& code)
{
    // The prompt's edit is found by the object name "Password".
    return [code](QWidget* prompt) { typeAndEnter(prompt->findChild<QLineEdit*>(QStringLiteral("Password")), code); };
}

std::function<void(QWidget*)> pressButton(const QString& caption)
{
    return [caption](QWidget* box) {
        // Buttons are matched by exact text; the first match is clicked and the search stops.
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
            if (b->text() == caption) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        // ADD_FAILURE records the failure without ending the test, so the remaining modals are
        // still answered.
        ADD_FAILURE() << "no button " << caption.toStdString();
    };
}

class MarkerEditing : public OwnStation {
protected:
    // The default is the code that the first test shows opening the editor. The menu entry
    // triggers the prompt, and the code is typed into it. Every modal seen is returned, in order.
    std::vector<testing_support::SeenModal> startEditing(const QString& code = QStringLiteral("736294"))
    {
        return testing_support::withModals(
            [&] {
                testing_support::chooseMenu(plan, {tablice, QStringLiteral("Edycja znaczników...")});
            },
            answering({{QStringLiteral("PasswordDlg"), typeCode(code)}}));
    }
    // Looks up the toolbar and the action by object name on each call and returns the widget the
    // toolbar made for that action.
    QWidget* barButton(const char* action) const
    {
        QToolBar* bar = plan->findChild<QToolBar*>(QStringLiteral("EdycjaZnacznikow"));
        return bar->widgetForAction(bar->findChild<QAction*>(QString::fromLatin1(action)));
    }
    // The click runs inside withModals so that any window it opens is answered from answers; an
    // empty map leaves every window to answerDefault.
    std::vector<testing_support::SeenModal> clickBar(const char* action, const Answers& answers = {})
    {
        return testing_support::withModals([&] { QTest::mouseClick(barButton(action), Qt::LeftButton); },
                                           answering(answers));
    }
    ui::ClickLabel* markerAt(QPoint at) const
    {
        // The canvas is probed 5 pixels inside the marker's corner, so at is the marker's top-left
        // position. qobject_cast yields null where no ClickLabel is found, for example after a
        // deletion.
        return qobject_cast<ui::ClickLabel*>(plan->canvas()->childAt(at + QPoint(5, 5)));
    }
    // Pressed on the marker, moved and released over the plan.
    void drag(QWidget* marker, QPoint by)
    {
        // The press point, 5 pixels inside the marker, expressed in canvas coordinates.
        const QPoint start = marker->mapTo(plan->canvas(), QPoint(5, 5));
        // The marker keeps the mouse while the button is down.
        const auto over = [&](QPoint by) { return marker->mapFrom(plan->canvas(), start + by); };
        QTest::mousePress(marker, Qt::LeftButton, {}, QPoint(5, 5));
        // A halfway move comes first so the editor sees movement before the final point; for (20,
        // 10) the steps are (10, 5) and then (20, 10).
        QTest::mouseMove(marker, over(by / 2));
        QTest::mouseMove(marker, over(by));
        QTest::mouseRelease(marker, Qt::LeftButton, {}, over(by));
    }
    QString tablesRows()
    {
        QString out;
        // PLANY.DBF rows come first, then ZNACZNIK.DBF, one line per record with its values joined
        // by commas. A deleted record is prefixed with '-'.
        for (const char* table : {"PLANY.DBF", "ZNACZNIK.DBF"}) {
            for (const auto& r : testing_support::dbfreadRecords(dir.file(QString::fromLatin1(table)))) {
                QStringList values;
                for (const QVariant& v : r.values)
                    values << v.toString();
                out +=
                    (r.deleted ? QStringLiteral("-") : QString()) + values.join(QLatin1Char(',')) + QLatin1Char('\n');
            }
        }
        return out;
    }
};

TEST_F(MarkerEditing, AsksForTheProgrammersCodeAndRefusesAnyOther)
{
    const auto refused = startEditing(QStringLiteral("mewakul"));
    // A wrong code brings two windows: the prompt and then a refusal box. Editing stays off.
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].objectName, QStringLiteral("PasswordDlg"));
    EXPECT_EQ(refused[1].text, QStringLiteral("POZWOLIŁ  CI KTOŚ ?! "));
    EXPECT_EQ(refused[1].title, QStringLiteral("GDZIE  SIĘ  PCHASZ"));
    EXPECT_FALSE(plan->isEditingMarkers());
    EXPECT_EQ(plan->windowTitle(), QStringLiteral("Plan stacji"));

    const auto opened = startEditing();
    // The accepted code opens editing with the prompt as the only window.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(plan->isEditingMarkers());
    EXPECT_EQ(plan->windowTitle(), QStringLiteral("Plan stacji – edycja znaczników"));
    QToolBar* bar = plan->findChild<QToolBar*>(QStringLiteral("EdycjaZnacznikow"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    QStringList captions;
    for (QAction* a : bar->actions())
        captions << a->text();
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Zapisz"), QStringLiteral("Anuluj"), QStringLiteral("Dodaj plan...")}));
    auto* addPlanButton = qobject_cast<QToolButton*>(barButton("DodajPlan"));
    ASSERT_NE(addPlanButton, nullptr);
    EXPECT_EQ(addPlanButton->text(), QStringLiteral("Dodaj plan...")); // as the button shows it
    // A click on a marker while editing selects it; no review window.
    QTest::mouseClick(markerAt({50, 40}), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(shell->reviewWindow()->isVisible());
    // The clicked marker at (50, 40) becomes the selection, reported as 0.
    EXPECT_EQ(plan->markerEditor()->selected(), 0);
}

TEST_F(MarkerEditing, MovesAddsRemovesAndAddsAPlanThenSavesWhatReadsBackTheSame)
{
    startEditing();
    ASSERT_TRUE(plan->isEditingMarkers());
    // Drag A1 by (20, 10), then the arrow keys move it a pixel at a time.
    drag(markerAt({50, 40}), {20, 10});
    // A marker's pos is its top-left corner: (50, 40) dragged by (20, 10) gives (70, 50).
    EXPECT_EQ(plan->marker(1)->pos(), QPoint(70, 50));
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right})
        QTest::keyClick(plan->canvas(), k);
    // Three Rights and one Left add 2 to x, and Up subtracts 1 from y: (70, 50) becomes (72, 49).
    EXPECT_EQ(plan->marker(1)->pos(), QPoint(72, 49));
    // A2 removed with Delete.
    QTest::mouseClick(markerAt({100, 40}), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(plan->canvas(), Qt::Key_Delete);
    EXPECT_EQ(markerAt({100, 40}), nullptr);
    // A double click on the picture asks for the section: typing "B" finds
    // B1; A1, already on this plan, is marked.
    QStringList offered;
    const auto asked =
        testing_support::withModals([&] { QTest::mouseDClick(plan->canvas(), Qt::LeftButton, {}, QPoint(208, 68)); },
                                    answering({{QStringLiteral("WyborOdcinka"), [&](QWidget* d) {
                                                    auto* combo = d->findChild<QComboBox*>(QStringLiteral("Odcinek"));
                                                    for (int i = 0; i < combo->count(); ++i)
                                                        offered << combo->itemText(i);
                                                    combo->setFocus();
                                                    QTest::keyClick(combo, Qt::Key_B);
                                                    QTest::keyClick(combo, Qt::Key_Return);
                                                }}}));
    ASSERT_EQ(asked.size(), 1u);
    // A1 carries the suffix because it already has a marker on this plan; A2 has none after the
    // deletion. Typing B picks the first entry starting with B.
    EXPECT_EQ(offered,
              (QStringList{QStringLiteral("A1  (już na tym planie)"), QStringLiteral("A2"), QStringLiteral("B1"),
                           QStringLiteral("Łk3")}));
    ui::ClickLabel* added = markerAt({200, 60});
    ASSERT_NE(added, nullptr);
    // The new 16 by 16 marker's corner is the double-click point less 8 on each axis: (208, 68)
    // gives (200, 60).
    EXPECT_EQ(added->geometry(), QRect(200, 60, 16, 16));
    EXPECT_EQ(ui::background(added), QColor(255, 255, 130));

    // A plan from a picture outside the station folder, copied into it.
    QTemporaryDir elsewhere;
    // The picture is made outside the station folder; adding the plan must copy it in under the
    // same file name.
    const QString picture = elsewhere.filePath(QStringLiteral("wschod.png"));
    writePicture(picture, {150, 80}, "PNG");
    clickBar("DodajPlan",
             {{QStringLiteral("WyborObrazu"),
               [&](QWidget* d) {
                   // Qt's own chooser: the file named, then accepted.
                   auto* chooser = qobject_cast<QFileDialog*>(d);
                   chooser->selectFile(picture);
                   static_cast<QDialog*>(chooser)->accept();
               }},
              {QStringLiteral("NazwaPlanu"),
               [](QWidget* d) { typeAndEnter(d->findChild<QLineEdit*>(), QStringLiteral("Głowica C")); }}});
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("wschod.png"))));
    // The new plan's caption joins the plan entries ahead of the section-data entry. It becomes
    // the shown plan, index 2.
    EXPECT_EQ(menuCaptions(plan).mid(0, 4),
              (QStringList{QStringLiteral("Głowica A"), QStringLiteral("Głowica B"), QStringLiteral("Głowica C"),
                           QStringLiteral("Odcinki - dane")}));
    EXPECT_EQ(plan->shownPlan(), 2);
    testing_support::withModals([&] { QTest::mouseDClick(plan->canvas(), Qt::LeftButton, {}, QPoint(40, 30)); },
                                answering({{QStringLiteral("WyborOdcinka"), [](QWidget* d) {
                                                auto* combo = d->findChild<QComboBox*>(QStringLiteral("Odcinek"));
                                                combo->setFocus();
                                                QTest::keyClick(combo, Qt::Key_A);
                                                // A second A steps from A1 to A2. The double click
                                                // at (40, 30) puts A2 at (32, 22) on plan 3, as the
                                                // saved rows show.
                                                QTest::keyClick(combo, Qt::Key_A); // the next name starting so
                                                QTest::keyClick(combo, Qt::Key_Return);
                                            }}}));

    const auto saved = clickBar("Zapisz");
    // Saving opens no window and leaves editing.
    EXPECT_TRUE(saved.empty());
    EXPECT_FALSE(plan->isEditingMarkers());
    EXPECT_EQ(plan->windowTitle(), QStringLiteral("Plan stacji"));
    const QString rows = tablesRows();
    // Rows changed in place, the new ones appended.
    EXPECT_EQ(rows,
              QStringLiteral("1,Głowica A,STACJA-A.BMP,0,-10,8585215\n"
                             "2,Głowica B,stacja-b.png,10,5,13238013\n"
                             "3,Głowica C,wschod.png,8,0,8585215\n"
                             "1,A1,72,49\n"
                             "2,B1,30,30\n"
                             "2,Łk3,60,30\n"
                             "1,B1,200,60\n"
                             "3,A2,32,22\n"));
    // Saving also writes HISTORIA.DBF; the cancel test checks that this file stays absent.
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("HISTORIA.DBF"))));

    // After a restart the program shows what was saved.
    const plan::PlanLayout before = plan->planLayout();
    startShell();
    // No window may appear while the restarted program loads the saved tables.
    EXPECT_TRUE(seen.empty()) << seenTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(plan->planLayout().plans.size(), before.plans.size());
    ASSERT_EQ(plan->planLayout().markers.size(), before.markers.size());
    // Each saved marker is found on its own plan through the menu and clicked. The review window
    // must name the same section, and it is hidden so the next click starts clean.
    for (const auto& m : before.markers) {
        const int p = before.planOf(m);
        testing_support::chooseMenu(plan, {tablice, before.plans[size_t(p)].caption});
        ui::ClickLabel* shown = markerAt(m.at);
        ASSERT_NE(shown, nullptr) << m.section.toStdString();
        QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(reviewName(), m.section);
        shell->reviewWindow()->hide();
    }
}

TEST_F(MarkerEditing, CancelAndEscapeDropEveryChangeAfterAsking)
{
    // The layout is captured before editing so that cancelling can be compared with it as a whole.
    const plan::PlanLayout original = plan->planLayout();
    startEditing();
    drag(markerAt({50, 40}), {30, 0});
    // Esc, answered "Nie": still editing, the change kept.
    const auto kept = testing_support::withModals(
        [&] { QTest::keyClick(plan->canvas(), Qt::Key_Escape); },
        answering({{QStringLiteral("PorzucicZmiany"), pressButton(QStringLiteral("Nie"))}}));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].text, QStringLiteral("Porzucić wszystkie zmiany znaczników i planów?"));
    EXPECT_TRUE(plan->isEditingMarkers());
    // Answered "Nie", the marker stays dragged: (50, 40) plus (30, 0) is (80, 40).
    EXPECT_EQ(plan->marker(1)->pos(), QPoint(80, 40));
    // "Anuluj", answered "Tak": back as it was, nothing written.
    const auto dropped = clickBar("Anuluj", {{QStringLiteral("PorzucicZmiany"), pressButton(QStringLiteral("Tak"))}});
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_FALSE(plan->isEditingMarkers());
    EXPECT_EQ(plan->windowTitle(), QStringLiteral("Plan stacji"));
    EXPECT_TRUE(plan->planLayout() == original);
    EXPECT_EQ(plan->marker(1)->pos(), QPoint(50, 40));
    // Cancelling writes nothing, so the history table never appears.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("HISTORIA.DBF"))));
    // Esc outside editing does nothing.
    EXPECT_TRUE(testing_support::withModals([&] { QTest::keyClick(plan, Qt::Key_Escape); }).empty());
}

// The shipped layout saved unchanged: the tables hold it, and the program
// shows them to the pixel as it showed the built-in plan.
class ShippedEditing : public MarkerEditing {
protected:
    // The fixture's file setup is overridden to write the shipped pictures, so the plan starts
    // from the built-in layout.
    void writeFiles() override { writeShippedPictures(); }
};

TEST_F(ShippedEditing, SavedUnchangedTheTablesShowThePlanToThePixel)
{
    // Captured before editing, from the built-in plan, for comparison after the reload.
    const std::vector<QImage> builtIn = grabShippedPlans();
    startEditing();
    clickBar("Zapisz");
    const auto records = testing_support::dbfreadRecords(dir.file(QStringLiteral("ZNACZNIK.DBF")));
    // The built-in layout saves as 27 marker rows and 2 plan rows. The first marker row is plan 1,
    // section ITA, at 227, 311.
    ASSERT_EQ(records.size(), 27u);
    EXPECT_EQ(records[0].values,
              (QVariantList{QStringLiteral("1"), QStringLiteral("ITA"), QStringLiteral("227"), QStringLiteral("311")}));
    EXPECT_EQ(testing_support::dbfreadRecords(dir.file(QStringLiteral("PLANY.DBF"))).size(), 2u);
    startShell();
    // After the restart the layout comes from the tables, with names, captions and sizes as
    // before.
    EXPECT_TRUE(plan->planLayout().fromTables);
    EXPECT_EQ(plan->marker(1)->objectName(), QStringLiteral("Label1"));
    EXPECT_EQ(plan->marker(1)->text(), QStringLiteral(" ?"));
    EXPECT_EQ(plan->marker(24)->size(), QSize(16, 17));
    const std::vector<QImage> fromTables = grabShippedPlans();
    for (size_t i = 0; i < builtIn.size(); ++i)
        EXPECT_TRUE(fromTables[i] == builtIn[i]) << i;
}

} // namespace
