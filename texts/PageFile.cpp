/*
 * Reads one page file into lines for a sink. A name that resolves to nothing, or to a directory,
 * gives no lines and no error. Any other non-regular file throws. The file is read whole, then
 * decoded and split, and the lines are handed on before any read or close error is thrown. This
 * way the lines read before a failure still reach the sink.
 */
#include "texts/PageFile.h"

#include "data/FileLookup.h"
#include "data/FileSystem.h"
#include "texts/InOutError.h"
#include "texts/PageLines.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace texts {

namespace {
// Bytes asked for by each read.
constexpr size_t chunk = 64 * 1024;
} // namespace

void PageFile::load(const QString& name, const LinesSink& appendLines)
{
    const QString path = data::resolveFileName(name);
    if (!isPage(path))
        return;
    const QString shownName = QFileInfo(path).fileName();
    data::FileInfo info;
    if (data::FileSystem::standard()->info(path, info) == 0 && !info.regular())
        throw InOutError::notAFile(shownName, info.kind);
    const QByteArray native = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    int fd;
    // Not blocking: a pipe put in the page's place since must not hang the
    // window either.
    do
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw InOutError::failure(errno);
    // Checked again on the open descriptor: the path may have been replaced since the check above.
    struct stat opened { };
    if (::fstat(fd, &opened) == 0 && !S_ISREG(opened.st_mode)) {
        ::close(fd);
        throw InOutError::notAFile(shownName, data::FileKind::Other);
    }

    const Read read = readText([fd](char* buffer, size_t size) { return ::read(fd, buffer, size); });
    // On Linux a close that reports EINTR has still released the file.
    const int closeError = ::close(fd) == 0 || errno == EINTR ? 0 : errno;

    hand(read, appendLines);
    // A read error is reported ahead of a close error.
    if (read.error != 0)
        throw InOutError::failure(read.error);
    if (closeError != 0)
        throw InOutError::failure(closeError);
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
        // The buffer grows by doubling. Example: with 64 KiB held and full, the next pass reserves
        // max(128 KiB, 128 KiB) and then reads into the last 64 KiB.
        if (read.bytes.capacity() < had + qsizetype(chunk))
            read.bytes.reserve(std::max(2 * read.bytes.capacity(), had + qsizetype(chunk)));
        read.bytes.resize(had + qsizetype(chunk));
        const ssize_t got = readSome(read.bytes.data() + had, chunk);
        const int error = got < 0 ? errno : 0;
        // Cut back to the bytes actually read; a failed read adds none.
        read.bytes.resize(had + std::max<qsizetype>(got, 0));
        if (error == EINTR)
            continue;
        if (error != 0) {
            read.error = error;
            return read;
        }
        // Stops at end of file, or when PageLines::textEnds finds the end of the text in the bytes
        // just read.
        if (got == 0 || PageLines::textEnds(QByteArrayView(read.bytes).sliced(had)))
            return read;
    }
}

void PageFile::hand(const Read& read, const LinesSink& appendLines)
{
    const auto stop = read.error != 0 ? PageLines::Stop::ReadFailed : PageLines::Stop::EndOfFile;
    const PageLines::Encoding encoding = PageLines::encodingOf(read.bytes);
    // The byte order mark is stripped only for UTF-8 text.
    const QByteArrayView text = encoding == PageLines::Encoding::Utf8 ? PageLines::withoutByteOrderMark(read.bytes)
                                                                      : QByteArrayView(read.bytes);
    QStringList lines;
    for (const QByteArray& line : PageLines::split(text, stop))
        lines << PageLines::shown(line, encoding);
    // The sink is called only if there are lines, so an empty file calls nothing.
    if (!lines.isEmpty())
        appendLines(lines);
}

} // namespace texts
