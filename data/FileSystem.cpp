#include "data/FileSystem.h"

#include <cerrno>

namespace data {

qint64 File::read(qint64 offset, char* buffer, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 n = readSome(offset + done, buffer + done, size - done);
        if (n == -EINTR)
            continue;
        if (n < 0)
            return n;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

int File::write(qint64 offset, const char* bytes, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 n = writeSome(offset + done, bytes + done, size - done);
        if (n == -EINTR)
            continue;
        if (n < 0)
            return int(-n);
        if (n == 0)
            return EIO;
        done += n;
    }
    return 0;
}

std::unique_ptr<File> FileSystem::openRegular(const QString& path, Mode mode, int& error, FileKind& kind)
{
    kind = FileKind::Regular;
    std::unique_ptr<File> file = open(path, mode, error);
    FileInfo what;
    if (file) {
        if (const int failed = file->info(what)) {
            error = failed;
            return nullptr;
        }
    } else if (info(path, what) != 0) {
        return nullptr; // nothing there, or nothing to tell: the open's error stands
    }
    if (what.regular())
        return file;
    // A folder opened for writing fails (EISDIR), a socket at all (ENXIO):
    // what it is says more than the error.
    kind = what.kind;
    error = 0;
    return nullptr;
}

} // namespace data
