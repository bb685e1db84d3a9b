// The printer module. Qt's print support is a library of its own, which
// every start would map and bind before main(); the program loads this
// module, and the library with it, only when something is first printed.

#include "ui/PrintJob.h"

#include <QPrintDialog>
#include <QPrinter>

#include <memory>

extern "C" Q_DECL_EXPORT bool obwodnik_pick_printer(QWidget* parent, const ui::PrintJob* job,
                                                    ui::PickedPrinter* picked) noexcept
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(job->layout);
    printer->setDocName(job->name);
    printer->setCreator(job->creator);
    QPrintDialog dialog(printer.get(), parent);
    dialog.setObjectName(QStringLiteral("printDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const bool range = printer->printRange() == QPrinter::PageRange;
    picked->from = range ? printer->fromPage() : 0;
    picked->to = range ? printer->toPage() : 0;
    picked->device = printer.release();
    return true;
}

// The loader checks the entry's type against the one it calls through.
static_assert(std::is_same_v<decltype(&obwodnik_pick_printer), ui::PickPrinter>);
