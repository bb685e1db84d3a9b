#include "data/Win32FileSystem.h"

#include <QDir>

#include <cerrno>
#include <limits>
#include <string>
#include <vector>
#include <windows.h>

namespace data {

namespace {

// The error numbers of the POSIX layer for what Windows reports, so callers
// word a failure the same on both systems.
int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_SHARING_VIOLATION: return EBUSY;
    case ERROR_LOCK_VIOLATION:
    case ERROR_IO_PENDING: return EAGAIN;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_INVALID_PARAMETER: return EINVAL;
    case ERROR_NOT_READY: return ENXIO;
    case ERROR_NETNAME_DELETED:
    case ERROR_BAD_NETPATH:
    case ERROR_UNEXP_NET_ERR: return ENOTCONN;
    case ERROR_DIRECTORY: return ENOTDIR;
    default: return EIO;
    }
}

int lastErrno()
{
    return errnoOf(GetLastError());
}

std::wstring nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

bool isDirectory(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

OVERLAPPED at(qint64 offset)
{
    OVERLAPPED o{};
    o.Offset = DWORD(quint64(offset) & 0xFFFFFFFFu);
    o.OffsetHigh = DWORD(quint64(offset) >> 32);
    return o;
}

// FILETIME counts 100 ns from 1601; FileInfo counts nanoseconds from 1970.
qint64 nanosecondsOf(const FILETIME& time)
{
    const qint64 ticks = qint64((quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    return (ticks - 116444736000000000LL) * 100;
}

FileKind kindOf(HANDLE handle, DWORD attributes)
{
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return FileKind::Folder;
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: return FileKind::Regular;
    case FILE_TYPE_PIPE: return FileKind::Pipe;
    case FILE_TYPE_CHAR: return FileKind::Device;
    default: return FileKind::Other;
    }
}

int infoOf(HANDLE handle, FileInfo& out)
{
    BY_HANDLE_FILE_INFORMATION about{};
    if (!GetFileInformationByHandle(handle, &about))
        return lastErrno();
    out.device = about.dwVolumeSerialNumber;
    out.inode = (quint64(about.nFileIndexHigh) << 32) | about.nFileIndexLow;
    out.size = qint64((quint64(about.nFileSizeHigh) << 32) | about.nFileSizeLow);
    out.changed = nanosecondsOf(about.ftLastWriteTime);
    out.kind = kindOf(handle, about.dwFileAttributes);
    // Windows keeps access in ACLs, which a rewrite in place keeps; only
    // the read-only attribute is a permission bit here.
    out.permissions = (about.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    return 0;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// One lock this file holds, as the caller asked for it.
struct HeldLock {
    quint64 offset;
    quint64 length;
    bool exclusive;
};

class Win32File : public File {
public:
    explicit Win32File(HANDLE handle) : handle_(handle) { }
    ~Win32File() override { CloseHandle(handle_); } // closing drops the locks too
    Win32File(const Win32File&) = delete;
    Win32File& operator=(const Win32File&) = delete;

    qint64 readSome(qint64 offset, char* buffer, qint64 size) override
    {
        OVERLAPPED o = at(offset);
        DWORD got = 0;
        const DWORD want = DWORD(std::min<qint64>(size, std::numeric_limits<DWORD>::max()));
        if (ReadFile(handle_, buffer, want, &got, &o))
            return got;
        const DWORD error = GetLastError();
        return error == ERROR_HANDLE_EOF ? 0 : -qint64(errnoOf(error));
    }

    qint64 writeSome(qint64 offset, const char* bytes, qint64 size) override
    {
        OVERLAPPED o = at(offset);
        DWORD put = 0;
        const DWORD want = DWORD(std::min<qint64>(size, std::numeric_limits<DWORD>::max()));
        if (WriteFile(handle_, bytes, want, &put, &o))
            return put;
        return -qint64(lastErrno());
    }

    // A handle opened only to read has nothing to flush.
    int sync() override
    {
        if (FlushFileBuffers(handle_))
            return 0;
        const DWORD error = GetLastError();
        return error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_HANDLE ? 0 : errnoOf(error);
    }

    int truncate(qint64 size) override
    {
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile.QuadPart = size;
        return SetFileInformationByHandle(handle_, FileEndOfFileInfo, &end, sizeof end) ? 0 : lastErrno();
    }

    // Setting the end of the file takes its room on the disk on Windows's
    // file systems, or fails with the disk full.
    int allocate(qint64 size) override
    {
        LARGE_INTEGER now{};
        if (!GetFileSizeEx(handle_, &now))
            return lastErrno();
        return now.QuadPart >= size ? 0 : truncate(size);
    }

    int info(FileInfo& out) const override { return infoOf(handle_, out); }

    int setPermissions(quint32) override { return 0; }

    // Windows stacks locks where POSIX replaces them, and unlocks only a
    // range locked as a whole: the locks held are kept here so that both
    // behave as the POSIX layer's do.
    int lock(qint64 offset, qint64 length, Lock kind) override
    {
        const quint64 from = quint64(offset);
        const quint64 count = length == 0 ? std::numeric_limits<quint64>::max() - from : quint64(length);
        if (kind == Lock::Unlock)
            return unlockWithin(from, count);
        const bool exclusive = kind == Lock::Exclusive;
        for (auto it = held_.begin(); it != held_.end(); ++it) {
            if (it->offset != from || it->length != count)
                continue;
            if (it->exclusive == exclusive)
                return 0;
            const int error = take(from, count, exclusive, true);
            if (error == 0)
                it->exclusive = exclusive;
            return error;
        }
        const int error = take(from, count, exclusive, false);
        if (error == 0)
            held_.push_back({from, count, exclusive});
        return error;
    }

private:
    // Takes a lock; `changing` drops the one held on the same range first,
    // and takes it back when the new one cannot be had.
    int take(quint64 from, quint64 count, bool exclusive, bool changing)
    {
        if (changing && !release(from, count))
            return lastErrno();
        if (request(from, count, exclusive))
            return 0;
        const int error = lastErrno();
        if (changing)
            request(from, count, !exclusive);
        return error;
    }

    bool request(quint64 from, quint64 count, bool exclusive)
    {
        OVERLAPPED o = at(qint64(from));
        const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
        return LockFileEx(handle_, flags, 0, DWORD(count & 0xFFFFFFFFu), DWORD(count >> 32), &o);
    }

    bool release(quint64 from, quint64 count)
    {
        OVERLAPPED o = at(qint64(from));
        return UnlockFileEx(handle_, 0, DWORD(count & 0xFFFFFFFFu), DWORD(count >> 32), &o);
    }

    int unlockWithin(quint64 from, quint64 count)
    {
        int error = 0;
        for (auto it = held_.begin(); it != held_.end();) {
            const bool inside = it->offset >= from && it->offset - from < count;
            if (!inside) {
                ++it;
                continue;
            }
            if (!release(it->offset, it->length) && error == 0)
                error = lastErrno();
            it = held_.erase(it);
        }
        return error;
    }

    HANDLE handle_;
    std::vector<HeldLock> held_;
};

} // namespace

std::unique_ptr<File> Win32FileSystem::open(const QString& path, Mode mode, int& error)
{
    const std::wstring native = nativePath(path);
    const DWORD access = mode == Mode::Read ? GENERIC_READ
        : mode == Mode::ReadWrite           ? GENERIC_READ | GENERIC_WRITE
                                            : GENERIC_WRITE;
    const DWORD disposition = mode == Mode::Create ? CREATE_NEW : OPEN_EXISTING;
    const HANDLE handle =
        CreateFileW(native.c_str(), access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD why = GetLastError();
        // A folder cannot be opened as a file here; POSIX names it so.
        error = why == ERROR_ACCESS_DENIED && isDirectory(native) ? EISDIR : errnoOf(why);
        return nullptr;
    }
    error = 0;
    return std::make_unique<Win32File>(handle);
}

int Win32FileSystem::info(const QString& path, FileInfo& out)
{
    const std::wstring native = nativePath(path);
    // Opened for no access at all: a file another program holds is still seen.
    const HANDLE handle =
        CreateFileW(native.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return lastErrno();
    const int error = infoOf(handle, out);
    CloseHandle(handle);
    return error;
}

int Win32FileSystem::rename(const QString& from, const QString& to)
{
    return MoveFileExW(nativePath(from).c_str(), nativePath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
        ? 0
        : lastErrno();
}

int Win32FileSystem::remove(const QString& path)
{
    return DeleteFileW(nativePath(path).c_str()) ? 0 : lastErrno();
}

std::shared_ptr<FileSystem> FileSystem::standard()
{
    static const std::shared_ptr<FileSystem> win32 = std::make_shared<Win32FileSystem>();
    return win32;
}

} // namespace data
