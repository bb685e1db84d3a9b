/*
 * Holds and releases one-byte exclusive locks on a table file through a Windows handle opened by
 * the constructor and closed by the destructor. Each lock is placed at a 64-bit offset carried in
 * an OVERLAPPED, and each failing call becomes a data::Failure with the Windows error number.
 */
#include "tests/shared/ByteLock.h"

#include "data/Failure.h"

#include <QDir>

#include <windows.h>

namespace shared_test {

namespace {

data::Failure failed(const char* call)
{
    return data::Failure(data::Failure::Code::Refused, QStringLiteral("worker"),
                         QString::fromLatin1(call) + QStringLiteral(": error ") + QString::number(GetLastError()));
}

// Splits the offset into low and high 32-bit halves, e.g. 0x100000002 gives Offset 2 and
// OffsetHigh 1.
OVERLAPPED at(qint64 offset)
{
    OVERLAPPED o{};
    o.Offset = DWORD(quint64(offset) & 0xFFFFFFFFu);
    o.OffsetHigh = DWORD(quint64(offset) >> 32);
    return o;
}

} // namespace

struct ByteLock::Impl {
    HANDLE handle = INVALID_HANDLE_VALUE;
};

ByteLock::ByteLock(const QString& path) : d(std::make_unique<Impl>())
{
    // The sharing flags let the table program's own handles open the same file alongside this one.
    d->handle = CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    if (d->handle == INVALID_HANDLE_VALUE)
        throw failed("CreateFileW");
}

ByteLock::~ByteLock()
{
    CloseHandle(d->handle);
}

void ByteLock::hold(qint64 offset)
{
    OVERLAPPED o = at(offset);
    // Failing at once turns a lock someone else holds into a refusal instead of a wait.
    if (!LockFileEx(d->handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &o))
        throw failed("LockFileEx");
}

void ByteLock::release(qint64 offset)
{
    OVERLAPPED o = at(offset);
    if (!UnlockFileEx(d->handle, 0, 1, 0, &o))
        throw failed("UnlockFileEx");
}

} // namespace shared_test
