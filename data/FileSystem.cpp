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

} // namespace data
