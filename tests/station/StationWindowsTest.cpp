/*
 * Drives the whole program, started in a temporary copy of the installation. The Station fixture
 * copies station/ and builds the shell, expecting no message box, then starts it. Its helpers set
 * the EOT finder's radio groups and read controls of the finder and the review window by object
 * name. The tests click every plan marker and compare the review window with the section's row and
 * with the finder. They try each finder choice in turn and check the finder against the notes
 * window. They also step through twenty tabs of each page viewer.
 */
#include "app/Shell.h"
#include "eot/FinderWindow.h"
#include "eot/FrequencyChoice.h"
#include "plan/PlanWindow.h"
#include "sections/ReviewWindow.h"
#include "tests/station/StationCopy.h"
#include "tests/support/Menus.h"
#include "tests/support/Modal.h"
#include "tests/support/TempDir.h"
#include "texts/DescriptionsWindow.h"
#include "texts/NotesWindow.h"
#include "texts/TechDataWindow.h"
#include "ui/ClickLabel.h"
#include "ui/FormPlacement.h"
#include "ui/Picture.h"
#include "ui/RadioGroup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using testing_support::StationCopy;
using testing_support::withModals;

// The menu caption includes its trailing spaces, which must match the menu text exactly.
const QString tablice = QStringLiteral("TABLICE    ");

// The program started in a copy of station/, as a user starts it there.
class Station : public ::testing::Test {
protected:
    void SetUp() override
    {
        StationCopy::copyTo(dir.path());
        // The shell is built inside withModals, so any message box its construction raises is
        // captured. The check below requires the list to be empty.
        const auto boxes = withModals([&] { shell = std::make_unique<app::Shell>(dir.path()); });
        ASSERT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
        shell->start();
    }

    template <class T>
    T* child(QWidget* window, const char* name) const
    {
        // findChild searches the whole tree of children by object name. A missing control throws
        // with its name, so it does not surface as a null crash.
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            throw std::runtime_error(std::string("no control ") + name);
        return w;
    }

    // The finder: family index, then the items of the frequency groups
    // (index 0 leaves a group as it stands); the texts of Edit1..Edit3.
    QStringList find(int family, int tx, int r1 = 0, int r2 = 0)
    {
        eot::FinderWindow* f = shell->finderWindow();
        if (!f->isVisible())
            testing_support::chooseMenu(shell->planWindow(), {tablice, QStringLiteral("EOT")});
        click(child<ui::RadioGroup>(f, "Rt"), family);
        for (const char* g : {"Rn", "Ro1", "Ro2"})
            click(child<ui::RadioGroup>(f, g), 0);
        click(child<ui::RadioGroup>(f, "Rn"), tx);
        if (r1)
            click(child<ui::RadioGroup>(f, "Ro1"), r1);
        if (r2)
            click(child<ui::RadioGroup>(f, "Ro2"), r2);
        // Button1 composes the result, so the edits are read only after the click.
        QTest::mouseClick(child<QPushButton>(f, "Button1"), Qt::LeftButton);
        QStringList out;
        for (const char* e : {"Edit1", "Edit2", "Edit3"}) {
            auto* edit = child<QLineEdit>(f, e);
            // A hidden edit is read as empty text.
            out << (edit->isVisible() ? edit->text() : QString());
        }
        return out;
    }
    static void click(ui::RadioGroup* group, int item)
    {
        QRadioButton* b = group->item(item);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }

    QString reviewText(const char* name) const
    {
        // The control may be a line edit or a label. Any other type, or a missing control, throws.
        QWidget* w = shell->reviewWindow()->findChild<QWidget*>(QString::fromLatin1(name));
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return edit->text();
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        throw std::runtime_error(std::string("no text control ") + name);
    }

    testing_support::TempDir dir;
    std::unique_ptr<app::Shell> shell;
};

// "MER-111702/1" as the review window writes it: "MER 11702/1".
QString shortForm(const QString& finderModule)
{
    static const QRegularExpression full(QStringLiteral("^MER-1(\\d{5}/\\d+)$"));
    const auto m = full.match(finderModule);
    // Text that does not match gives a "not a module:" string, so the comparison fails and shows
    // the finder's value.
    return m.hasMatch() ? QStringLiteral("MER ") + m.captured(1) : QStringLiteral("not a module: ") + finderModule;
}

struct SectionRow {
    int sot = 0;
    int czest = 0;
    int nadEot = 0;
};

// Returns the first row with that name, or all zeros when no row has it.
SectionRow sectionRow(const QString& name)
{
    for (const QVariantMap& row : StationCopy::rows(QStringLiteral("ODCINKI.DBF"))) {
        if (row.value(QStringLiteral("ODCINEK")).toString() == name)
            return {row.value(QStringLiteral("SOT")).toString().toInt(), row.value(QStringLiteral("CZEST")).toInt(),
                    row.value(QStringLiteral("NAD_EOT")).toInt()};
    }
    return {};
}

// Every marker lies on the rails of the section it opens; the section loads
// without a message and shows the modules the finder names for its devices.
TEST_F(Station, EveryMarkerOpensItsOwnSectionWithBothModules)
{
    plan::PlanWindow* plan = shell->planWindow();
    QString name;
    // The slot keeps the name of the last section clicked, which the checks read after each marker
    // click.
    QObject::connect(plan, &plan::PlanWindow::sectionClicked, [&name](const QString& s) { name = s; });
    for (int n = 1; n <= 27; ++n) {
        // Markers 1 to 12 lie on the Kzn 1 plan and markers 13 to 27 on the Kzn plan.
        const bool kzn1 = n <= 12;
        testing_support::chooseMenu(plan, {tablice, kzn1 ? QStringLiteral("Kzn 1") : QStringLiteral("Kzn")});
        ui::ClickLabel* marker = plan->marker(n);
        ASSERT_TRUE(marker->isVisible()) << n;
        const auto boxes = withModals([&] { QTest::mouseClick(marker, Qt::LeftButton, {}, QPoint(5, 5)); });
        ASSERT_TRUE(boxes.empty()) << "marker " << n << " (" << name.toStdString()
                                   << "): " << boxes.front().text.toStdString();
        EXPECT_TRUE(shell->reviewWindow()->isVisible()) << n;
        EXPECT_EQ(reviewText("DBText1"), name) << n;

        const ui::Picture* image = kzn1 ? plan->kzn1Picture() : plan->kznPicture();
        // Subtracting the picture's top-left corner turns the marker's centre into coordinates on
        // the image, the coordinates the plan script uses.
        const QPointF centre = QRectF(marker->geometry()).center() - QPointF(image->geometry().topLeft());
        const station::PlanScript script = StationCopy::plan(kzn1 ? QStringLiteral("kzn1") : QStringLiteral("kzn"));
        // The section nearest the marker's centre, within 4, must be the same section the click
        // opened.
        EXPECT_EQ(script.sectionNear(centre, 4), name) << "marker " << n << " at " << centre.x() << "," << centre.y();

        const SectionRow row = sectionRow(name);
        const int index = eot::indexOfCode(QStringLiteral("%1").arg(row.czest, 2, 10, QLatin1Char('0')));
        // Receiver: family 0, the transmitter group left at item 0, and the first receiver group
        // set to the section's code. value(1) gives empty text if the list is short.
        const QString receiver = find(0, 0, index).value(1);
        // Transmitter: family item 1 when NAD_EOT is 9, otherwise 0, with the transmitter group
        // set to the section's code.
        const QString transmitter = find(row.nadEot == 9 ? 1 : 0, index).value(1);
        EXPECT_EQ(reviewText("Edit1"), shortForm(receiver)) << name.toStdString();
        EXPECT_EQ(reviewText("Edit2"), shortForm(transmitter)) << name.toStdString();
        // The window is hidden so that the visibility check for the next marker proves that marker
        // opened it.
        shell->reviewWindow()->hide();
    }
}

// Every choice that composes a designation finds a module type and a variant
// for each device; family 1, which has no device, shows MER-0/0, as its row
// of the module table and the notes window say.
TEST_F(Station, EveryDesignationOfTheFinderFindsItsModules)
{
    // Matches "MER-1", five digits, a slash and a variant from 1 to 9.
    const QRegularExpression module(QStringLiteral("^MER-1\\d{5}/[1-9]$"));
    int designations = 0;
    auto check = [&](int family, int tx, int r1, int r2) {
        const QStringList shown = find(family, tx, r1, r2);
        // Choices that compose no designation (an empty Edit1) are neither checked nor counted.
        if (shown.at(0).isEmpty())
            return;
        ++designations;
        const std::string what = shown.at(0).toStdString();
        if (family == 2) {
            EXPECT_EQ(shown.at(1), QStringLiteral("MER-0/0")) << what;
            return;
        }
        EXPECT_TRUE(module.match(shown.at(1)).hasMatch()) << what << ": " << shown.at(1).toStdString();
        // A second module is expected only with no transmitter and a second receiver, or with a
        // transmitter index above 5 and a first receiver.
        const bool two = (tx == 0 && r2 != 0) || (tx > 5 && r1 != 0);
        if (two) {
            EXPECT_TRUE(module.match(shown.at(2)).hasMatch()) << what << ": " << shown.at(2).toStdString();
        } else {
            EXPECT_TRUE(shown.at(2).isEmpty()) << what;
        }
    };
    // The loops cover receiver-only choices in family 0, transmitters with a first receiver in
    // family 0, and transmitters alone in family items 1 and 2.
    for (int r1 = 1; r1 <= 9; ++r1) {
        for (int r2 = 0; r2 <= 9; ++r2)
            check(0, 0, r1, r2);
    }
    for (int tx = 1; tx <= 9; ++tx) {
        for (int r1 = 0; r1 <= 9; ++r1)
            check(0, tx, r1, 0);
        check(1, tx, 0, 0);
        check(2, tx, 0, 0);
    }
    // Only choices with a non-empty Edit1 are counted. A change to which choices compose a
    // designation changes this total.
    EXPECT_EQ(designations, 81 + 5 + 4 + 4 * 8 + 5 + 4);

    bool noted = false;
    for (const QVariantMap& row : StationCopy::rows(QStringLiteral("MER.DBF"))) {
        if (row.value(QStringLiteral("EOT")).toString() == QLatin1String("1")) {
            noted = row.value(QStringLiteral("UWAGI")).toString().contains(QStringLiteral("nieprodukowany"));
            // The MER row for EOT "1" must mention "nieprodukowany" and have a null TYP.
            EXPECT_FALSE(row.value(QStringLiteral("TYP")).isValid());
        }
    }
    EXPECT_TRUE(noted);
    // Read as a person reads them: in the window shown.
    ui::showForm(shell->notesWindow());
    const auto* memo = child<QPlainTextEdit>(shell->notesWindow(), "Memo5");
    EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("EOT- 1......  - nie produkowany")));
}

// The notes window's list of EOT-7 modules is what the finder shows.
TEST_F(Station, TheFinderAgreesWithTheNotesOnEot7)
{
    ui::showForm(shell->notesWindow());
    const QString notes = child<QPlainTextEdit>(shell->notesWindow(), "Memo2")->toPlainText();
    const struct {
        int tx;
        const char* line;
    } cases[] = {{1, "EOT-7150 ; MER-111702/1"},
                 {2, "EOT-7180 ; MER-111702/2"},
                 {3, "EOT-7210 ; MER-111702/3"},
                 {5, "EOT-7280 ; MER-111702/4"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(notes.contains(QString::fromLatin1(c.line))) << c.line;
        const QStringList shown = find(0, c.tx);
        // The finder's Edit1 and Edit2, joined with " ; ", must equal the notes line exactly.
        EXPECT_EQ(shown.at(0) + QStringLiteral(" ; ") + shown.at(1), QString::fromLatin1(c.line));
    }
}

// Both viewers show a page under every tab, headed as their contents list it.
TEST_F(Station, ViewersShowTwentyOnePagesEach)
{
    // change switches the viewer to a tab. The allow flag starts true and is passed by reference
    // as the window's method expects.
    const auto check = [&](const texts::PageViewer& viewer, const std::function<void(int, bool&)>& change) {
        QPlainTextEdit* memo = viewer.memo();
        EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("instalacja przykładowa")));
        for (int tab = 1; tab <= 20; ++tab) {
            bool allow = true;
            // Changing to a page must raise no message box.
            const auto boxes = withModals([&] { change(tab, allow); });
            EXPECT_TRUE(boxes.empty()) << tab;
            // After changing to tab n, the memo must begin with "n. ".
            EXPECT_TRUE(memo->toPlainText().startsWith(QStringLiteral("%1. ").arg(tab))) << tab;
        }
    };
    check(shell->descriptionsWindow()->viewer(),
          [&](int tab, bool& allow) { shell->descriptionsWindow()->changePage(tab, allow); });
    check(shell->techDataWindow()->viewer(),
          [&](int tab, bool& allow) { shell->techDataWindow()->changePage(tab, allow); });
}

} // namespace
