/*
 * Loads the printer module from the first listed file that exists, resolves its entry, and runs
 * it, turning an accepted dialog into a device the caller owns plus the chosen page range.
 */
#include "ui/PrinterModule.h"

#include "ui/UiErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace ui {

PrinterModule::PrinterModule(QStringList files) : files_(std::move(files))
{
}

PickPrinter PrinterModule::load() const
{
    for (const QString& file : files_) {
        if (!QFileInfo::exists(file))
            continue;
        // Never unloaded: a printer it made may outlive this object.
        QLibrary module(file);
        if (auto entry = reinterpret_cast<PickPrinter>(module.resolve(pickPrinterEntry)))
            return entry;
        // An existing file that lacks the entry ends the search here; later places are not tried.
        throw UiErrors::noPrinterModule(QDir::toNativeSeparators(file), module.errorString());
    }
    // Reached when no listed file exists, an empty list included.
    throw UiErrors::noPrinterModule(QDir::toNativeSeparators(files_.value(0)), QStringLiteral("brak pliku"));
}

std::optional<PrinterModule::Picked> PrinterModule::pick(QWidget* parent, const PrintJob& job) const
{
    const PickPrinter entry = load();
    PickedPrinter picked;
    if (!entry(parent, &job, &picked))
        return std::nullopt;
    // The module made the device with make_unique and released it, so the unique_ptr here becomes
    // its only owner.
    return Picked{std::unique_ptr<QPagedPaintDevice>(picked.device), picked.from, picked.to};
}

} // namespace ui
