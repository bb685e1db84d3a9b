/*
 * Drives both page viewers, texts::DescriptionsWindow and texts::TechDataWindow, through printing
 * as a user would, using one typed test fixture. Each Kind struct names the viewer's contents
 * file, its page files, its title, and how its "Zapisz jako PDF..." command is reached. The
 * fixture builds the window over a temporary directory and a printer module and answers each modal
 * dialog that an action opens. The tests read the written PDF back and check pages, headings,
 * footers, text and fonts, or check that a failure or a cancel writes no PDF.
 */
#include "app/Guard.h"
#include "tests/support/Menus.h"
#include "tests/support/Modal.h"
#include "tests/support/Pdf.h"
#include "tests/support/PrinterModule.h"
#include "tests/support/TempDir.h"
#include "texts/DescriptionsWindow.h"
#include "texts/TechDataWindow.h"
#include "ui/FormPlacement.h"
#include "ui/Handler.h"
#include "ui/TabStrip.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testing_support::readPdf;
using testing_support::SeenModal;
using testing_support::withModals;

// The two viewers, and how a person reaches "Zapisz jako PDF..." in each.
struct OpPrintKind {
    using Window = texts::DescriptionsWindow;
    static QString contents() { return QStringLiteral("Spis.Txt"); }
    static QString page(int n) { return QStringLiteral("U%1.txt").arg(n); }
    static QString title() { return QStringLiteral("Opis urządzeń"); }
    // Reached through the window's menu bar here, and through a context menu in the other viewer.
    static void savePdf(Window& w)
    {
        testing_support::chooseMenu(&w, {QStringLiteral("Tablice"), QStringLiteral("Zapisz jako PDF...")});
    }
};
struct DtechPrintKind {
    using Window = texts::TechDataWindow;
    static QString contents() { return QStringLiteral("Tspis.Txt"); }
    static QString page(int n) { return QStringLiteral("Dte%1.txt").arg(n); }
    static QString title() { return QStringLiteral("Dane techniczne urządzeń"); }
    static void savePdf(Window& w)
    {
        // A right click near the window's top-left corner opens the context menu that holds the
        // command.
        testing_support::rightClickMenu(&w, QPoint(4, 4), QStringLiteral("Zapisz jako PDF..."));
    }
};

template <class Kind>
class ViewerPrint : public ::testing::Test {
public:
    // The guard is installed before any window is made, because create() and showPage() run their
    // steps through app::Guard::run.
    void SetUp() override
    {
        app::Guard::install();
        QGuiApplication::setApplicationDisplayName(QStringLiteral("obwodnik"));
    }
    // Clears the handler runner so no test leaves one set for the next.
    void TearDown() override { ui::setHandlerRunner({}); }

    void create()
    {
        // The window takes the directory's station and the printer module in its constructor, so a
        // test that swaps printers must do it before create().
        window = std::make_unique<typename Kind::Window>(this->dir.station(), printers);
        app::Guard::run([this] { window->onCreate(); });
        ui::showForm(window.get());
        window->activateWindow();
        // The Ctrl+P tests send keys to the window, so it has to be active first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void showPage(int n)
    {
        // The tab strip is found by its object name, and choose() runs inside Guard::run like the
        // window's creation.
        auto* tabs = window->template findChild<ui::TabStrip*>(QStringLiteral("TabSet1"));
        app::Guard::run([&] { tabs->choose(n); });
    }
    // "Zapisz jako PDF..." answered with `path` in the file chooser.
    std::vector<SeenModal> savePdf(const QString& path)
    {
        // Runs the command and answers each modal as it appears: a file chooser is given path, and
        // any other modal gets its default answer. The modals seen are returned so tests can check
        // that only the chooser showed.
        return withModals([this] { Kind::savePdf(*window); },
                          [path](QWidget* modal) {
                              if (qobject_cast<QFileDialog*>(modal))
                                  testing_support::saveAs(modal, path);
                              else
                                  testing_support::answerDefault(modal);
                          });
    }

    testing_support::TempDir dir;
    ui::PrinterModule printers = testing_support::printerModule();
    std::unique_ptr<typename Kind::Window> window;
};

using PrintViewerKinds = ::testing::Types<OpPrintKind, DtechPrintKind>;
TYPED_TEST_SUITE(ViewerPrint, PrintViewerKinds);

TYPED_TEST(ViewerPrint, SavesThePageShownAsAPdfWithItsPolishLetters)
{
    // Page 3 holds Windows-1250 Polish text, and the PDF must carry it as the proper letters.
    this->dir.write(TypeParam::contents(), "spis\r\n");
    this->dir.write(TypeParam::page(3),
                    "Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1\r\n\xa3\xd3"
                    "D\x8f, 1860 Hz\r\n");
    this->create();
    this->showPage(3);
    const QString path = this->dir.file(QStringLiteral("strona.pdf"));
    const auto seen = this->savePdf(path);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].className, QStringLiteral("QFileDialog"));
    EXPECT_EQ(seen[0].objectName, QStringLiteral("pdfFileDialog"));
    const testing_support::PdfSeen pdf = readPdf(path);
    EXPECT_EQ(pdf.pages, 1);
    // The heading joins the viewer title and the page shown; the footer numbers the sheets.
    EXPECT_TRUE(pdf.text.contains(TypeParam::title() + QStringLiteral(" – strona 3"))) << pdf.text.toStdString();
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("Zażółć gęślą jaźń")));
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("ŁÓDŹ, 1860 Hz")));
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("Strona 1 z 1")));
    // On failure the font list is printed, so a font left out of the PDF is named.
    EXPECT_TRUE(pdf.allEmbedded) << pdf.fonts.join(QLatin1Char('\n')).toStdString();
}

TYPED_TEST(ViewerPrint, ALongPageFlowsOverNumberedPages)
{
    // 250 short lines, then one line of 400 words far wider than a sheet, then a last line;
    // together they need at least four sheets.
    QByteArray page;
    for (int i = 1; i <= 250; ++i)
        page += "wiersz " + QByteArray::number(i) + "\r\n";
    // One line far wider than the paper wraps, nothing of it lost.
    for (int i = 1; i <= 400; ++i)
        page += "s" + QByteArray::number(i) + " ";
    page += "\r\nostatni\r\n";
    // Written as the contents file, which the viewer shows without a tab being chosen, so every
    // heading ends in "Spis".
    this->dir.write(TypeParam::contents(), page);
    this->create();
    const QString path = this->dir.file(QStringLiteral("długa.pdf"));
    this->savePdf(path);
    const testing_support::PdfSeen pdf = readPdf(path);
    ASSERT_GE(pdf.pages, 4);
    // readPdf separates sheets with form feeds, so each piece is one sheet.
    const QStringList sheets = pdf.text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(sheets.size(), pdf.pages);
    for (int n = 1; n <= pdf.pages; ++n) {
        EXPECT_TRUE(sheets[n - 1].contains(QStringLiteral("Strona %1 z %2").arg(n).arg(pdf.pages))) << n;
        EXPECT_TRUE(sheets[n - 1].contains(TypeParam::title() + QStringLiteral(" – Spis"))) << n;
    }
    // Each word is looked up from the position of the one before it, so the check fails if any
    // numbered line or word is missing or out of order, for example "s17" before "s16".
    const QStringList words = pdf.text.simplified().split(QLatin1Char(' '));
    qsizetype at = 0;
    for (int i = 1; i <= 250; ++i) {
        at = words.indexOf(QString::number(i), at);
        ASSERT_GE(at, 0) << "line " << i;
    }
    for (int i = 1; i <= 400; ++i) {
        at = words.indexOf(QStringLiteral("s%1").arg(i), at);
        ASSERT_GE(at, 0) << "word " << i;
    }
    EXPECT_GE(words.indexOf(QStringLiteral("ostatni"), at), 0);
}

TYPED_TEST(ViewerPrint, CtrlPPrintsThePageOnThePrinterChosen)
{
    this->dir.write(TypeParam::contents(), "spis: \xbf\xf3\xb3ty\r\n");
    this->create();
    const QString path = this->dir.file(QStringLiteral("wydruk.pdf"));
    // Ctrl+P opens the print dialog, which is told to print into path as a file.
    const auto seen = withModals([this] { QTest::keyClick(this->window.get(), Qt::Key_P, Qt::ControlModifier); },
                                 [path](QWidget* modal) { testing_support::printToFile(modal, path); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].objectName, QStringLiteral("printDialog"));
    const testing_support::PdfSeen pdf = readPdf(path);
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("spis: żółty")));
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("Strona 1 z 1")));
}

TYPED_TEST(ViewerPrint, WithoutItsModulePrintingSaysSoAndTheWindowGoesOn)
{
    this->dir.write(TypeParam::contents(), "spis\r\n");
    const QString missing = this->dir.file(QStringLiteral("obwodnik-print.so"));
    // A module list naming only a file that does not exist, set before create() for the window to
    // take.
    this->printers = ui::PrinterModule({missing});
    this->create();
    const auto seen = withModals([this] { QTest::keyClick(this->window.get(), Qt::Key_P, Qt::ControlModifier); });
    ASSERT_EQ(seen.size(), 1u);
    // A critical message names the missing module; the window stays open and no PDF is written.
    EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(seen[0].text, QStringLiteral("Nie można wczytać modułu drukowania %1: brak pliku.").arg(missing));
    EXPECT_TRUE(this->window->isVisible());
    EXPECT_TRUE(QDir(this->dir.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
}

TYPED_TEST(ViewerPrint, ACancelledChooserWritesNothing)
{
    this->dir.write(TypeParam::contents(), "spis\r\n");
    this->create();
    // No answerer is given here, so the chooser gets no path; the test treats that as a cancel and
    // expects no PDF.
    const auto cancelled = withModals([this] { TypeParam::savePdf(*this->window); });
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].objectName, QStringLiteral("pdfFileDialog"));
    EXPECT_TRUE(QDir(this->dir.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
}

} // namespace
