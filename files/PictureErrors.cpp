/*
 * Builds the picture failures. Open and read trouble becomes an Io failure under the file-open
 * name, and unreadable image content becomes a Corrupt failure under the graphic name, each with
 * its text ready to show.
 */
#include "files/PictureErrors.h"

#include "data/DbfErrors.h"

namespace files {

namespace {

using Code = data::Failure::Code;

data::Failure graphic(const QString& text)
{
    return data::Failure(Code::Corrupt, QString::fromLatin1(data::Failure::Graphic), text);
}

} // namespace

data::Failure PictureErrors::cannotOpenFile(const QString& fileName)
{
    return data::Failure(Code::Io, QString::fromLatin1(data::Failure::FileOpen),
                         QStringLiteral("Cannot open file %1").arg(fileName));
}

data::Failure PictureErrors::notAFile(const QString& fileName, data::FileKind kind)
{
    // The reason for `kind` comes from DbfErrors, so a picture and a table word the same kind
    // alike.
    return data::Failure(
        Code::Io, QString::fromLatin1(data::Failure::FileOpen),
        QStringLiteral("Cannot open file %1: %2").arg(fileName, data::DbfErrors::notAFileReason(kind)));
}

data::Failure PictureErrors::noImageData()
{
    return graphic(QStringLiteral("Unable to read image data"));
}

data::Failure PictureErrors::badImage(const QString& readerText)
{
    return graphic(readerText);
}

} // namespace files
