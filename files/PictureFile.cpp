/*
 * Opens a picture through the station's file system and reads it whole. open() turns a refusal or
 * failed open into a PictureErrors failure, and contents() reads 256 KiB chunks until a short
 * read.
 */
#include "files/PictureFile.h"

#include "data/FileSystem.h"
#include "data/Station.h"
#include "files/PictureErrors.h"

namespace files {

QByteArray PictureFile::contents(const data::Station& station, const QString& fileName)
{
    return contents(*open(station, fileName), fileName);
}

std::unique_ptr<data::File> PictureFile::open(const data::Station& station, const QString& fileName)
{
    int error = 0;
    data::FileKind kind = data::FileKind::Regular;
    std::unique_ptr<data::File> file =
        station.fileSystem().openRegular(station.filePath(fileName), data::FileSystem::Mode::Read, error, kind);
    // The kind is set when the name leads to something other than a regular file; the failure then
    // names that kind instead of a plain open failure.
    if (!file && kind != data::FileKind::Regular)
        throw PictureErrors::notAFile(fileName, kind);
    if (!file)
        throw PictureErrors::cannotOpenFile(fileName);
    return file;
}

QByteArray PictureFile::contents(data::File& file, const QString& fileName)
{
    constexpr qint64 kChunk = 256 * 1024;
    QByteArray bytes;
    for (;;) {
        const qint64 had = bytes.size();
        bytes.resize(had + kChunk);
        const qint64 got = file.read(had, bytes.data() + had, kChunk);
        if (got < 0)
            throw PictureErrors::cannotOpenFile(fileName);
        bytes.resize(had + got);
        // A read that brings fewer bytes than a chunk ends the loop; the buffer has already been
        // trimmed to what arrived.
        if (got < kChunk)
            return bytes;
    }
}

} // namespace files
