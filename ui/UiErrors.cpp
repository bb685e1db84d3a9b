/*
 * Builds the Failure values for save and print troubles, each pairing a code, a short error name
 * and a Polish message. Saving reports Io; starting a printout, starting a page and a failed
 * printout report Display; a module that cannot be loaded reports NotFound. Messages with a file
 * put its path first and the reason after a colon.
 */
#include "ui/UiErrors.h"

namespace ui {

namespace {

using Code = data::Failure::Code;

const QString createError = QStringLiteral("EFCreateError");
const QString printError = QStringLiteral("EPrinter");

} // namespace

data::Failure UiErrors::cannotSave(const QString& path, const QString& why)
{
    return data::Failure(Code::Io, createError, QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, why));
}

data::Failure UiErrors::cannotStartPrint()
{
    return data::Failure(Code::Display, printError, QStringLiteral("Nie można rozpocząć wydruku"));
}

data::Failure UiErrors::cannotStartPage()
{
    return data::Failure(Code::Display, printError, QStringLiteral("Nie można rozpocząć nowej strony wydruku"));
}

data::Failure UiErrors::printFailed()
{
    return data::Failure(Code::Display, printError, QStringLiteral("Wydruk się nie powiódł"));
}

data::Failure UiErrors::noPrinterModule(const QString& file, const QString& why)
{
    return data::Failure(Code::NotFound, printError,
                         QStringLiteral("Nie można wczytać modułu drukowania %1: %2").arg(file, why));
}

} // namespace ui
