#include "ui/UiErrors.h"

#include "data/DbfErrors.h"

namespace ui {

namespace {

using Code = data::Failure::Code;

const QString createError = QStringLiteral("EFCreateError");
const QString printError = QStringLiteral("EPrinter");

data::Failure graphic(const QString& text)
{
    return data::Failure(Code::Corrupt, QString::fromLatin1(data::Failure::Graphic), text);
}

} // namespace

data::Failure UiErrors::cannotOpenFile(const QString& fileName)
{
    return data::Failure(Code::Io, QString::fromLatin1(data::Failure::FileOpen),
                         QStringLiteral("Cannot open file %1").arg(fileName));
}

data::Failure UiErrors::notAFile(const QString& fileName, data::FileKind kind)
{
    return data::Failure(
        Code::Io, QString::fromLatin1(data::Failure::FileOpen),
        QStringLiteral("Cannot open file %1: %2").arg(fileName, data::DbfErrors::notAFileReason(kind)));
}

data::Failure UiErrors::noImageData()
{
    return graphic(QStringLiteral("Unable to read image data"));
}

data::Failure UiErrors::badImage(const QString& readerText)
{
    return graphic(readerText);
}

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

} // namespace ui
