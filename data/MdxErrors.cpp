/*
 * Builds the Failure values the index code throws. Each factory picks a code (NotFound, Io,
 * Locked, Corrupt or Refused), words the text and passes it through engine. engine marks the
 * failure as an engine one and appends the file name on its own line after "File: ".
 */
#include "data/MdxErrors.h"

#include "data/DbfErrors.h"

#include <cstring>

namespace data {

Failure MdxErrors::engine(Failure::Code code, const QString& text, const QString& file)
{
    return Failure(code, Failure::Engine, text + QStringLiteral("\nFile: ") + file);
}

Failure MdxErrors::missing(const QString& file)
{
    return engine(Failure::Code::NotFound, QStringLiteral("Index does not exist."), file);
}

Failure MdxErrors::cannotOpen(const QString& file, int error)
{
    // The system error number becomes readable text through strerror, decoded from the local 8-bit
    // encoding.
    return engine(Failure::Code::Io,
                  QStringLiteral("Cannot open the index: %1.").arg(QString::fromLocal8Bit(std::strerror(error))), file);
}

Failure MdxErrors::notAFile(const QString& file, FileKind kind)
{
    // A name that leads to a folder, pipe, device or socket is worded as the table module words
    // it, so both modules give the same reason.
    return engine(Failure::Code::Io, QStringLiteral("Cannot open the index: %1.").arg(DbfErrors::notAFileReason(kind)),
                  file);
}

Failure MdxErrors::locked(const QString& file)
{
    return engine(Failure::Code::Locked, QStringLiteral("Index is locked by another user."), file);
}

Failure MdxErrors::damaged(const QString& file, const QString& detail)
{
    return engine(Failure::Code::Corrupt, QStringLiteral("Corrupt index: ") + detail + QLatin1Char('.'), file);
}

Failure MdxErrors::readFailed(const QString& file, int error)
{
    return engine(Failure::Code::Io,
                  QStringLiteral("Cannot read the index: %1.").arg(QString::fromLocal8Bit(std::strerror(error))), file);
}

Failure MdxErrors::writeFailed(const QString& file, const QString& detail)
{
    return engine(Failure::Code::Io, QStringLiteral("Cannot write the index: %1.").arg(detail), file);
}

Failure MdxErrors::noSuchTag(const QString& file, int tag)
{
    return engine(Failure::Code::NotFound, QStringLiteral("Index has no tag number %1.").arg(tag), file);
}

Failure MdxErrors::cannotIndex(const QString& file, const QString& field, const QString& reason)
{
    return engine(Failure::Code::Refused, QStringLiteral("Cannot index field '%1': %2.").arg(field, reason), file);
}

Failure MdxErrors::refusal(const QString& file, const QString& tag, const QString& expression, const QString& reason)
{
    // The reason is appended after the closing parenthesis and followed by the full stop this text
    // supplies, so it must read as the end of the sentence.
    return engine(Failure::Code::Refused,
                  QStringLiteral("Table cannot be changed: index tag '%1' (key '%2') %3.").arg(tag, expression, reason),
                  file);
}

// The error number is turned into text here, so both writeFailed forms give the same wording.
Failure MdxErrors::writeFailed(const QString& file, int error)
{
    return writeFailed(file, QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace data
