/*
 * Checks printing of the section card from the review window. SetUp writes a station with two
 * sections and two frequency rows, builds the shell with a printer module, and shows and activates
 * the review window. load hands a section name to the window. savePdf picks the panel's
 * context-menu entry and answers the file dialog with a path, after which readPdf reports the page
 * count, the fonts and the text written. A last test feeds SectionCard::html to a QTextDocument to
 * show that text from the tables is escaped.
 */
#include "app/Guard.h"
#include "app/Shell.h"
#include "data/FileSystem.h"
#include "sections/ReviewWindow.h"
#include "sections/SectionCard.h"
#include "tests/support/Menus.h"
#include "tests/support/Modal.h"
#include "tests/support/Pdf.h"
#include "tests/support/PrinterModule.h"
#include "tests/support/Station.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"
#include "ui/FormPlacement.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using testing_support::readPdf;
using testing_support::rightClickMenu;
using testing_support::section;
using testing_support::withModals;

class ReviewPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::writeStation(dir.path());
        const QString f37 = QStringLiteral("3-7");
        // Iz101 has three neighbour slots with the middle one empty, and a remark holding Polish
        // letters and HTML characters; NOFREQ uses code 28, which no frequency row carries.
        testing_support::writeOdcinki(
            dir.path(),
            {section(QStringLiteral("Iz101"), QStringLiteral("21"), 21, 9,
                     {QStringLiteral("Iz102"), QString(), QStringLiteral("IT7")}, {510210, QVariant(), 7180}, 2,
                     QStringLiteral("345"), QStringLiteral("Zażółć gęślą jaźń <b>&")),
             section(QStringLiteral("NOFREQ"), QStringLiteral("21"), 28, 5)});
        // Two class-21 rows: NR 3 with code 21 at 2170 Hz, red, which Iz101's code selects, and NR
        // 2 with code 18.
        testing_support::writeCzestotl(
            dir.path(),
            {{f37, 21, 3, 21, 2170, QStringLiteral("czerwony")}, {f37, 21, 2, 18, 1860, QStringLiteral("żółty")}});
        shell =
            std::make_unique<app::Shell>(dir.path(), data::FileSystem::standard(), testing_support::printerModule());
        shell->start();
        review = shell->reviewWindow();
        ui::showForm(review);
        review->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(review));
    }

    void load(const QString& name)
    {
        // The load runs under app::Guard::run inside withModals, so any modal it raises is
        // answered and recorded.
        withModals([&] { app::Guard::run([&] { review->loadSection(name); }); });
    }
    QAction* action(const char* name) const { return review->findChild<QAction*>(QString::fromLatin1(name)); }
    QWidget* panel() const { return review->findChild<QWidget*>(QStringLiteral("Panel2")); }

    std::vector<testing_support::SeenModal> savePdf(const QString& path)
    {
        // Opens the context menu of Panel2 at (5, 5), picks the PDF entry, and answers the file
        // dialog that follows with path.
        return withModals([this] { rightClickMenu(panel(), QPoint(5, 5), QStringLiteral("Zapisz jako PDF...")); },
                          [path](QWidget* modal) { testing_support::saveAs(modal, path); });
    }

    testing_support::TempDir dir;
    std::unique_ptr<app::Shell> shell;
    sections::ReviewWindow* review = nullptr;
};

TEST_F(ReviewPrint, TheCardHoldsEverythingTheWindowShows)
{
    load(QStringLiteral("Iz101"));
    const QString path = dir.file(QStringLiteral("karta.pdf"));
    const auto seen = savePdf(path);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].objectName, QStringLiteral("pdfFileDialog"));
    const testing_support::PdfSeen pdf = readPdf(path);
    EXPECT_EQ(pdf.pages, 1);
    // On failure the message lists every font found in the PDF.
    EXPECT_TRUE(pdf.allEmbedded) << pdf.fonts.join(QLatin1Char('\n')).toStdString();
    // The card read in order, a caption then its value.
    const QStringList expected = {
        QStringLiteral("Przeglad danych – odcinek Iz101"),
        QStringLiteral("Odcinek : Iz101"),
        QStringLiteral("Typ SOT 21"),
        QStringLiteral("Częstotliwość 2170 Hz, kolor czerwony"),
        QStringLiteral("Ilośc odb. 2 szt."),
        QStringLiteral("Długość 345 m"),
        QStringLiteral("UWAGI Zażółć gęślą jaźń <b>&"),
        QStringLiteral("Graniczy z :"),
        QStringLiteral("Iz102 EOT 510210"),
        QStringLiteral("IT7 EOT 7180"),
        QStringLiteral("Odbiornik MER 11401/3"),
        QStringLiteral("Nadajnik MER 11710/3"),
        QStringLiteral("Stacja: ") + dir.path() + QStringLiteral(", ")
            + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
        QStringLiteral("Strona 1 z 1"),
    };
    // Each expected line must be found at or after the start of the previous match, so the order
    // of the card is checked as well as its content. The station line ends with the directory path
    // and today's date as dd.MM.yyyy.
    const QString read = pdf.text.simplified();
    qsizetype at = 0;
    for (const QString& want : expected) {
        at = read.indexOf(want, at);
        ASSERT_GE(at, 0) << want.toStdString() << "\n" << read.toStdString();
    }
    // The empty second neighbour is left out.
    EXPECT_FALSE(pdf.text.contains(QStringLiteral("EOT 0")));
}

TEST_F(ReviewPrint, CtrlPPrintsTheCard)
{
    load(QStringLiteral("Iz101"));
    const QString path = dir.file(QStringLiteral("wydruk.pdf"));
    // Ctrl+P on the window must open the print dialog, which is answered by printing to path.
    const auto seen = withModals([this] { QTest::keyClick(review, Qt::Key_P, Qt::ControlModifier); },
                                 [path](QWidget* modal) { testing_support::printToFile(modal, path); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].objectName, QStringLiteral("printDialog"));
    const testing_support::PdfSeen pdf = readPdf(path);
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_TRUE(pdf.text.simplified().contains(QStringLiteral("Odcinek : Iz101")));
    EXPECT_TRUE(pdf.text.simplified().contains(QStringLiteral("Nadajnik MER 11710/3")));
}

// Before any section is loaded, the menu still lists both entries, but both actions are disabled
// and Ctrl+P raises no modal. Loading Iz101 enables printing. Loading NOFREQ then disables both
// actions again.
TEST_F(ReviewPrint, NoSectionShownNothingToPrint)
{
    const QStringList offered{QStringLiteral("Drukuj..."), QStringLiteral("Zapisz jako PDF...")};
    EXPECT_EQ(rightClickMenu(panel(), QPoint(5, 5)), offered);
    EXPECT_FALSE(action("printAction")->isEnabled());
    EXPECT_FALSE(action("savePdfAction")->isEnabled());
    EXPECT_TRUE(withModals([this] { QTest::keyClick(review, Qt::Key_P, Qt::ControlModifier); }).empty());

    load(QStringLiteral("Iz101"));
    EXPECT_TRUE(action("printAction")->isEnabled());
    // A section the join does not return leaves the window without one.
    load(QStringLiteral("NOFREQ"));
    EXPECT_FALSE(action("printAction")->isEnabled());
    EXPECT_FALSE(action("savePdfAction")->isEnabled());
}

// Puts text that looks like markup into the section, the data and a neighbour. After QTextDocument
// parses html(), the plain text shows the tags, quotes and ampersands literally, which only
// happens if html() escaped them.
TEST(SectionCard, EscapesWhatTheTablesHold)
{
    sections::SectionCard card;
    card.sectionCaption = QStringLiteral("Odcinek : ");
    card.section = QStringLiteral("<i>A&B</i>");
    card.data = {{QStringLiteral("UWAGI"), QStringLiteral("x < y & \"z\"")}};
    card.neighboursCaption = QStringLiteral("Graniczy z :");
    card.eotCaption = QStringLiteral("EOT");
    card.neighbours = {{QStringLiteral("<b>N</b>"), QStringLiteral("7180")}};
    QTextDocument shown;
    shown.setHtml(card.html());
    const QString text = shown.toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Odcinek : <i>A&B</i>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("x < y & \"z\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("<b>N</b>")));
}

} // namespace
