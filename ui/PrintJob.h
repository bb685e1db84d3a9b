#pragma once

#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QWidget;

namespace ui {

// What the print dialog is given and what it gives back: the one call into
// the printer module, which alone links Qt's print support.
struct PrintJob {
    QPageLayout layout;
    QString name;
    QString creator;
};

// The printer picked, ready for pages (the caller's to delete), and the
// pages asked for, 0 and 0 for all.
struct PickedPrinter {
    QPagedPaintDevice* device = nullptr;
    int from = 0;
    int to = 0;
};

// The print dialog over `parent`; true with `picked` filled once the user
// prints, false when the dialog is cancelled.
using PickPrinter = bool (*)(QWidget* parent, const PrintJob* job, PickedPrinter* picked) noexcept;
inline constexpr char pickPrinterEntry[] = "obwodnik_pick_printer";

} // namespace ui
