#include "files/PageFile.h"

#include "data/FileSystem.h"
#include "data/Station.h"
#include "files/InOutError.h"
#include "files/PageLines.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace files {

namespace {
constexpr size_t chunk = 64 * 1024;
} // namespace

void PageFile::load(const data::Station& station, const QString& name, const LinesSink& appendLines)
{
    const QString path = station.filePath(name);
    if (!isPage(path))
        return;
    const QString shownName = QFileInfo(path).fileName();
    int error = 0;
    data::FileKind kind = data::FileKind::Regular;
    // Not blocking, and only a file: a pipe or a device put in the page's
    // place must neither hang the window nor pass for a page.
    const std::unique_ptr<data::File> file =
        station.fileSystem().openRegular(path, data::FileSystem::Mode::Read, error, kind);
    if (!file && kind != data::FileKind::Regular)
        throw InOutError::notAFile(shownName, kind);
    if (!file)
        throw InOutError::failure(error);

    qint64 offset = 0;
    const Read read = readText([&file, &offset](char* buffer, size_t size) -> ssize_t {
        const qint64 got = file->readSome(offset, buffer, qint64(size));
        if (got < 0) {
            errno = int(-got);
            return -1;
        }
        offset += got;
        return ssize_t(got);
    });
    hand(read, appendLines);
    if (read.error != 0)
        throw InOutError::failure(read.error);
}

bool PageFile::isPage(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

PageFile::Read PageFile::readText(const ReadSome& readSome)
{
    Read read;
    for (;;) {
        const qsizetype had = read.bytes.size();
        if (read.bytes.capacity() < had + qsizetype(chunk))
            read.bytes.reserve(std::max(2 * read.bytes.capacity(), had + qsizetype(chunk)));
        read.bytes.resize(had + qsizetype(chunk));
        const ssize_t got = readSome(read.bytes.data() + had, chunk);
        const int error = got < 0 ? errno : 0;
        read.bytes.resize(had + std::max<qsizetype>(got, 0));
        if (error == EINTR)
            continue;
        if (error != 0) {
            read.error = error;
            return read;
        }
        if (got == 0 || PageLines::textEnds(QByteArrayView(read.bytes).sliced(had)))
            return read;
    }
}

void PageFile::hand(const Read& read, const LinesSink& appendLines)
{
    const auto stop = read.error != 0 ? PageLines::Stop::ReadFailed : PageLines::Stop::EndOfFile;
    const PageLines::Encoding encoding = PageLines::encodingOf(read.bytes);
    const QByteArrayView text = encoding == PageLines::Encoding::Utf8 ? PageLines::withoutByteOrderMark(read.bytes)
                                                                      : QByteArrayView(read.bytes);
    QStringList lines;
    for (const QByteArray& line : PageLines::split(text, stop))
        lines << PageLines::shown(line, encoding);
    if (!lines.isEmpty())
        appendLines(lines);
}

} // namespace files
