#pragma once

#include "ui/PrintJob.h"

#include <QPagedPaintDevice>
#include <QStringList>

#include <memory>
#include <optional>

namespace ui {

// The print dialog and the printers, in a module loaded at the first print
// (ui/PrinterDialog.cpp). Loaded once, it stays for the rest of the run.
class PrinterModule {
public:
    // The places the module may be, tried in this order.
    explicit PrinterModule(QStringList files);

    struct Picked {
        std::unique_ptr<QPagedPaintDevice> device;
        int from = 0;
        int to = 0;
    };

    // Loads the module from the first place it is in; a failure names that
    // place and says why, or the first place when it is in none.
    PickPrinter load() const;
    // The print dialog; nothing when it is cancelled.
    std::optional<Picked> pick(QWidget* parent, const PrintJob& job) const;

    const QStringList& files() const { return files_; }

private:
    QStringList files_;
};

} // namespace ui
