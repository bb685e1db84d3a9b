/*
 * Gives a page viewer's window find, print and PDF. The find bar gets three callbacks into the
 * viewer: the shown memo, a search over every tab's page file read through the viewer, and opening
 * a page by choosing its tab. Print and PDF both build a PrintOut, titled from the window title
 * and the page name, from the memo's text.
 */
#include "texts/ViewerTools.h"

#include "texts/FindBar.h"
#include "texts/PageViewer.h"
#include "ui/Handler.h"
#include "ui/PrintOut.h"
#include "ui/TabStrip.h"

#include <QAction>
#include <QDir>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace texts {

namespace {

QAction* command(QWidget* window, const char* name, const QString& caption, const QKeySequence& keys)
{
    auto* action = new QAction(caption, window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    return action;
}

FindBar::Pages viewerPages(PageViewer& viewer)
{
    FindBar::Pages pages;
    pages.shown = [&viewer] { return viewer.memo(); };
    // The callbacks hold the viewer by reference, so they work only while it lives.
    pages.searchAll = [&viewer](const TextMatch& match, qsizetype limit) {
        return PageSearch::search(match, viewer.pages(), limit,
                                  [&viewer](const QString& fileName, const files::PageFile::LinesSink& sink) {
                                      viewer.read(fileName, sink);
                                  });
    };
    pages.open = [&viewer](int page) {
        viewer.tabs()->choose(page);
        // Returns the memo, made now if not yet made.
        return viewer.memo();
    };
    return pages;
}

// The page as the memo shows it, typing included, in the memo's face.
void fillBody(ui::PrintOut& out, const QPlainTextEdit* memo)
{
    // QFontInfo gives the family actually in use for the memo's font; the size is fixed at 10
    // points whatever the memo shows.
    QFont font(QFontInfo(memo->font()).family());
    font.setPointSizeF(10);
    out.body().setDefaultFont(font);
    QString text = memo->toPlainText();
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1); // the end of the last line
    out.body().setPlainText(text);
}

} // namespace

ViewerTools::ViewerTools(QWidget* window, QWidget* host, PageViewer& viewer, ui::PrinterModule printers)
    : window_(window),
      viewer_(viewer),
      findBar_(new FindBar(host, viewer.tabs(), viewerPages(viewer))),
      printAction_(command(window, "printAction", QStringLiteral("Drukuj..."), QKeySequence(Qt::CTRL | Qt::Key_P))),
      savePdfAction_(command(window, "savePdfAction", QStringLiteral("Zapisz jako PDF..."), {})),
      printers_(std::move(printers))
{
    // With the window as the context, these connections end when the window is destroyed.
    QObject::connect(printAction_, &QAction::triggered, window, ui::guarded([this] { print(); }));
    QObject::connect(savePdfAction_, &QAction::triggered, window, ui::guarded([this] { savePdf(); }));
}

QList<QAction*> ViewerTools::actions() const
{
    return {findBar_->findAction(), printAction_, savePdfAction_};
}

QString ViewerTools::pageName() const
{
    // Until a tab is chosen the memo holds the contents page of creation.
    const QString tab = viewer_.tabText().isEmpty() ? files::PageSet::contentsTab : viewer_.tabText();
    return tab == files::PageSet::contentsTab ? tab : QStringLiteral("strona %1").arg(tab);
}

std::unique_ptr<ui::PrintOut> ViewerTools::printOut() const
{
    auto out =
        std::make_unique<ui::PrintOut>(window_->windowTitle() + QStringLiteral(" – ") + pageName(), viewer_.fileName());
    // memo() makes the memo if it is not there yet, so printing works even before the window was
    // shown.
    fillBody(*out, viewer_.memo());
    return out;
}

void ViewerTools::print() const
{
    printOut()->print(window_, printers_);
}

void ViewerTools::savePdf() const
{
    // The file name uses a plain hyphen, not the title's dash, and the file goes in the home
    // directory.
    const QString name = window_->windowTitle() + QStringLiteral(" - ") + pageName() + QStringLiteral(".pdf");
    printOut()->savePdf(window_, QDir::home().filePath(name));
}

} // namespace texts
