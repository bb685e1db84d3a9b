#pragma once

#include "ui/PrinterModule.h"

#include <QList>
#include <QString>

#include <memory>

class QAction;
class QWidget;

namespace ui {
class PrintOut;
}

namespace texts {

class FindBar;
class PageViewer;

// Find, print and PDF for a page viewer's window: the find bar under the
// viewer's controls in `host`, and the three commands, made here and
// offered by the window.
class ViewerTools {
public:
    ViewerTools(QWidget* window, QWidget* host, PageViewer& viewer, ui::PrinterModule printers);

    FindBar* findBar() const { return findBar_; }
    QAction* printAction() const { return printAction_; }
    QAction* savePdfAction() const { return savePdfAction_; }
    // "Szukaj...", "Drukuj...", "Zapisz jako PDF...", in this order.
    QList<QAction*> actions() const;

    void print() const;
    void savePdf() const;
    // The page the memo holds: "Spis" or "strona n".
    QString pageName() const;

private:
    std::unique_ptr<ui::PrintOut> printOut() const;

    QWidget* window_;
    PageViewer& viewer_;
    FindBar* findBar_;
    QAction* printAction_;
    QAction* savePdfAction_;
    ui::PrinterModule printers_;
};

} // namespace texts
