/*
 * Builds the failures the station tool throws. Every problem with source content goes through
 * source, which gives it the Corrupt code and the "EStationSource" tag. Line and row errors put
 * the file and position before the text. Read and write errors carry the Io code instead.
 */
#include "station/tool/SourceErrors.h"

namespace station {

using Code = data::Failure::Code;

data::Failure SourceErrors::source(const QString& text)
{
    return data::Failure(Code::Corrupt, QStringLiteral("EStationSource"), text);
}

data::Failure SourceErrors::atLine(const QString& file, int line, const QString& what)
{
    return source(QStringLiteral("%1 line %2: %3").arg(file).arg(line).arg(what));
}

data::Failure SourceErrors::inRow(const QString& table, int row, const QString& field, const QString& what)
{
    // Example: "MER.DBF row 3, UWAGI: not a number". The row is counted among data rows, not
    // source lines.
    return source(QStringLiteral("%1 row %2, %3: %4").arg(table).arg(row).arg(field, what));
}

data::Failure SourceErrors::noCharacter(QChar c)
{
    return source(QStringLiteral("The plan font has no character '%1'").arg(c));
}

data::Failure SourceErrors::noColour(const QString& name)
{
    return source(QStringLiteral("No plan colour %1").arg(name));
}

data::Failure SourceErrors::outsidePalette()
{
    return source(QStringLiteral("The plan holds a colour outside its palette"));
}

data::Failure SourceErrors::cannotRead(const QString& path, const QString& why)
{
    return data::Failure(Code::Io, data::Failure::InOut, QStringLiteral("Cannot read %1: %2").arg(path, why));
}

data::Failure SourceErrors::cannotWrite(const QString& path, const QString& why)
{
    return data::Failure(Code::Io, data::Failure::InOut, QStringLiteral("Cannot write %1: %2").arg(path, why));
}

} // namespace station
