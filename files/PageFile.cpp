#include "files/PageFile.h"

#include "data/FileSystem.h"
#include "data/Station.h"
#include "files/InOutError.h"
#include "files/PageLines.h"

#include <QFileInfo>

#include <cerrno>
#include <memory>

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

// Each read goes to a buffer of its own, and only what it brought is kept:
// growing the text by a whole chunk before each read made a small page cost
// a copy of two chunks of fresh memory.
PageFile::Read PageFile::readText(const ReadSome& readSome)
{
    Read read;
    const std::unique_ptr<char[]> buffer(new char[chunk]);
    for (;;) {
        const ssize_t got = readSome(buffer.get(), chunk);
        const int error = got < 0 ? errno : 0;
        if (error == EINTR)
            continue;
        if (error != 0) {
            read.error = error;
            return read;
        }
        read.bytes.append(buffer.get(), qsizetype(got));
        if (got == 0 || PageLines::textEnds(QByteArrayView(buffer.get(), qsizetype(got))))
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
