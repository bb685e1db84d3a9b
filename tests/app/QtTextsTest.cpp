// Qt's own texts (the file chooser, the print dialog, an edit box's
// right-click menu) in Polish, through the program's windows as a person
// meets them; the texts of the design stay as they were.

#include "app/QtTexts.h"
#include "app/Shell.h"
#include "data/FileSystem.h"
#include "plan/PlanWindow.h"
#include "sections/SectionEntryWindow.h"
#include "tests/sections/EntryTestSupport.h"
#include "tests/support/Menus.h"
#include "tests/support/Modal.h"
#include "tests/support/PrinterModule.h"
#include "tests/support/Station.h"
#include "tests/support/TempDir.h"
#include "texts/DescriptionsWindow.h"
#include "texts/TechDataWindow.h"
#include "ui/DbNavigator.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using testing_support::chooseMenu;
using testing_support::withModals;

// The texts of a dialog's buttons, as their captions read.
QStringList buttonTexts(const QWidget* dialog)
{
    QStringList texts;
    for (const QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->isVisible())
            texts << b->text();
    }
    return texts;
}

class PolishQtTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A machine whose own language is English.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        testing_support::writeStation(dir.path());
        // A one-line Spis.Txt with a CR LF ending is written into the station folder before the
        // shell starts.
        dir.write(QStringLiteral("Spis.Txt"), "spis\r\n");
        shell =
            std::make_unique<app::Shell>(dir.path(), data::FileSystem::standard(), testing_support::printerModule());
        shell->start();
    }
    // The system locale is restored so that later tests in the same process do not inherit English
    // as the default.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    texts::DescriptionsWindow* descriptions()
    {
        // Menu captions must match exactly, trailing spaces of "TABLICE    " included.
        chooseMenu(shell->planWindow(), {QStringLiteral("TABLICE    "), QStringLiteral("Opis SOT")});
        texts::DescriptionsWindow* w = shell->descriptionsWindow();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros may only be used in functions
        // returning void; a window that never becomes active still lets the caller go on and fail
        // on its own checks.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    testing_support::TempDir dir;
    std::unique_ptr<app::Shell> shell;
};

TEST_F(PolishQtTexts, TheFileChooserOfSaveAsPdfIsPolish)
{
    // The descriptions window is opened first; its Tablice menu carries the PDF command.
    texts::DescriptionsWindow* w = descriptions();
    QString lookIn, fileName, fileType;
    QStringList buttons;
    const auto seen = withModals(
        [&] {
            chooseMenu(w, {QStringLiteral("Tablice"), QStringLiteral("Zapisz jako PDF...")});
        },
        [&](QWidget* modal) {
            lookIn = modal->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
            fileName = modal->findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text();
            fileType = modal->findChild<QLabel*>(QStringLiteral("fileTypeLabel"))->text();
            buttons = buttonTexts(modal->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")));
            // Rejecting closes the chooser without writing any file and lets the modal loop
            // return, so withModals records exactly one dialog.
            static_cast<QDialog*>(modal)->reject();
        });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].objectName, QStringLiteral("pdfFileDialog"));
    // The caption is the program's own and stays as given, while the labels and buttons below come
    // from Qt's catalogue.
    EXPECT_EQ(seen[0].title, QStringLiteral("Zapisz jako PDF")) << "the program's own caption";
    EXPECT_EQ(lookIn, QStringLiteral("Szukaj w:"));
    EXPECT_EQ(fileName, QStringLiteral("Nazwa &pliku:"));
    EXPECT_EQ(fileType, QStringLiteral("Pliki rodzaju:"));
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Zachowaj"), QStringLiteral("Anuluj")}));
}

TEST_F(PolishQtTexts, ThePrintDialogIsPolish)
{
    texts::DescriptionsWindow* w = descriptions();
    QStringList buttons;
    // Ctrl+P on the descriptions window opens the print dialog.
    const auto seen = withModals([&] { QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier); },
                                 [&](QWidget* modal) {
                                     // Here buttonTexts is applied to the whole dialog, not just a
                                     // button box, so every visible push button counts, in the
                                     // order findChildren returns them.
                                     buttons = buttonTexts(modal);
                                     static_cast<QDialog*>(modal)->reject();
                                 });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].objectName, QStringLiteral("printDialog"));
    EXPECT_EQ(seen[0].title, QStringLiteral("Drukowanie"));
    EXPECT_EQ(buttons,
              (QStringList{QStringLiteral("&Właściwości"), QStringLiteral("Wy&drukuj"), QStringLiteral("Anuluj"),
                           QStringLiteral("&Opcje >>")}));
}

TEST_F(PolishQtTexts, AMemosRightClickMenuIsPolishAndTheProgramsItemsStay)
{
    chooseMenu(shell->planWindow(), {QStringLiteral("TABLICE    "), QStringLiteral("Dane tech SOT")});
    texts::TechDataWindow* w = shell->techDataWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    auto* memo = w->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    // Separators come back as "-", which is why the expected list below contains them.
    const QStringList menu = testing_support::rightClickMenu(memo->viewport(), QPoint(20, 20));
    QStringList captions;
    for (const QString& item : menu)
        captions << item.section(QLatin1Char('\t'), 0, 0);
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("&Cofnij"), QStringLiteral("&Przywróć"), QStringLiteral("-"),
                           QStringLiteral("W&ytnij"), QStringLiteral("S&kopiuj"), QStringLiteral("&Wklej"),
                           QStringLiteral("Usuń"), QStringLiteral("-"), QStringLiteral("Zaznacz wszystko"),
                           QStringLiteral("-"), QStringLiteral("Szukaj..."), QStringLiteral("Drukuj..."),
                           QStringLiteral("Zapisz jako PDF...")}))
        << menu.join(QLatin1Char('|')).toStdString();
}

// The delete question, the refusal and the access-code prompt keep the
// design's English and Polish captions under Qt's Polish.
TEST_F(PolishQtTexts, TheDesignsTextsStayAsTheyWere)
{
    chooseMenu(shell->planWindow(), {QStringLiteral("TABLICE    "), QStringLiteral("Przegląd odc.")});
    sections::SectionEntryWindow* w = shell->sectionEntryWindow();
    QStringList prompt;
    // The first pass types the wrong code "zle": the program shows the password prompt and then a
    // refusal box.
    auto seen = withModals(
        [&] {
            chooseMenu(w, {QStringLiteral("Dla programisty"), QStringLiteral("Wpis")});
        },
        [&](QWidget* modal) {
            // The refusal is the QMessageBox; its button texts are collected and its default
            // button is pressed.
            if (qobject_cast<QMessageBox*>(modal)) {
                prompt << buttonTexts(modal);
                testing_support::answerDefault(modal);
                return;
            }
            // The password prompt: its label and buttons are collected, then the wrong code is
            // typed into it.
            prompt << modal->findChild<QLabel*>(QStringLiteral("Label1"))->text() << buttonTexts(modal);
            entry_test::typeCode(QStringLiteral("zle"))(modal);
        });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].title, QStringLiteral("GDZIE  SIĘ  PCHASZ"));
    // The list combines three texts from the prompt with the refusal's single "OK", all still in
    // English even though Qt's own texts are Polish.
    EXPECT_EQ(prompt,
              (QStringList{QStringLiteral("Enter password:"), QStringLiteral("OK"), QStringLiteral("Cancel"),
                           QStringLiteral("OK")}));

    // The second pass types "mewakul" so that the navigator's delete is reached with the entry
    // window unlocked.
    withModals(
        [&] {
            chooseMenu(w, {QStringLiteral("Dla programisty"), QStringLiteral("Wpis")});
        },
        entry_test::typeCode(QStringLiteral("mewakul")));
    QStringList question;
    auto* remove = w->findChild<ui::DbNavigator*>(QStringLiteral("DBNavigator"))->button(ui::NavigatorButton::Delete);
    seen = withModals([&] { QTest::mouseClick(remove, Qt::LeftButton); },
                      [&](QWidget* modal) {
                          question = buttonTexts(modal);
                          // Answering false declines the deletion, so the test leaves the records
                          // unchanged.
                          entry_test::answerDelete(false)(modal);
                      });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, QStringLiteral("Confirm"));
    EXPECT_EQ(seen[0].text, QStringLiteral("Delete record?"));
    EXPECT_EQ(question, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
}

// Qt's folder first, then "translations" beside the program; without the
// catalogue anywhere Qt's texts stay as Qt has them.
TEST(QtTextsCatalogue, IsLookedForInQtsFolderThenBesideTheProgram)
{
    // Only the list of folders, in search order, is checked here; the copy of the catalogue below
    // exercises load itself.
    const QStringList folders = app::QtTexts::folders();
    ASSERT_EQ(folders.size(), 2);
    EXPECT_EQ(folders[0], QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    EXPECT_EQ(folders[1], QCoreApplication::applicationDirPath() + QStringLiteral("/translations"));
    const QString shipped = folders[0] + QStringLiteral("/qtbase_pl.qm");
    // Without the system's Polish catalogue, nothing below could be found, so the test stops here.
    ASSERT_TRUE(QFile::exists(shipped)) << "qt6-translations-l10n is missing: run scripts/install-deps.sh";

    testing_support::TempDir dir;
    // "pusty" stays empty and is tried first; load must skip it and take the catalogue from the
    // second folder.
    const QString empty = dir.file(QStringLiteral("pusty"));
    const QString beside = dir.file(QStringLiteral("translations"));
    QDir(dir.path()).mkdir(QStringLiteral("pusty"));
    QDir(dir.path()).mkdir(QStringLiteral("translations"));
    ASSERT_TRUE(QFile::copy(shipped, beside + QStringLiteral("/qtbase_pl.qm")));
    QTranslator found;
    EXPECT_TRUE(app::QtTexts::load(found, {empty, beside}));
    EXPECT_EQ(found.translate("QPlatformTheme", "Cancel"), QStringLiteral("Anuluj"));
    // The file path proves which folder supplied the catalogue, namely the second.
    EXPECT_EQ(found.filePath(), beside + QStringLiteral("/qtbase_pl.qm"));
    QTranslator none;
    // With no catalogue in any of the folders, load reports false and the translator is left
    // empty.
    EXPECT_FALSE(app::QtTexts::load(none, {empty}));
    EXPECT_TRUE(none.isEmpty());
}

} // namespace
