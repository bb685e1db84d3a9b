/*
 * Locks single bytes of a file for a worker using POSIX fcntl record locks, on a descriptor that
 * the constructor opens read-write and the destructor closes. hold sets a write lock on one byte
 * and release clears it, and a failed call throws a Refused Failure naming the call with its
 * strerror text.
 */
#include "tests/shared/ByteLock.h"

#include "data/Failure.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace shared_test {

namespace {

data::Failure failed(const char* call)
{
    return data::Failure(data::Failure::Code::Refused, QStringLiteral("worker"),
                         QString::fromLatin1(call) + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno)));
}

} // namespace

struct ByteLock::Impl {
    int fd = -1;

    void set(qint64 offset, short type) const
    {
        struct flock fl { };
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_start = off_t(offset);
        fl.l_len = 1;
        // F_SETLK does not wait, so a byte already locked elsewhere fails at once.
        if (::fcntl(fd, F_SETLK, &fl) != 0)
            throw failed("fcntl");
    }
};

ByteLock::ByteLock(const QString& path) : d(std::make_unique<Impl>())
{
    d->fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (d->fd < 0)
        throw failed("open");
}

ByteLock::~ByteLock()
{
    ::close(d->fd);
}

void ByteLock::hold(qint64 offset)
{
    d->set(offset, F_WRLCK);
}

void ByteLock::release(qint64 offset)
{
    d->set(offset, F_UNLCK);
}

} // namespace shared_test
