/*
 * Implements the data layer's File and FileSystem with POSIX calls. open() wraps the descriptor in
 * a PosixFile that owns it, and every later read, write, lock and query goes through that
 * descriptor. Reads and writes give their offset with each call, so no shared file position has to
 * be kept in step. Failures come back as errno values, with 0 for success; readSome and writeSome
 * instead return a negative errno, so a caller tells it from a byte count by its sign.
 */
#include "data/PosixFileSystem.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace data {

namespace {

FileKind kindOf(mode_t mode)
{
    // The file type bits are tested one by one; character and block devices both become Device,
    // and any type not matched here is Other.
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Pipe;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    return FileKind::Other;
}

FileInfo infoOf(const struct stat& st)
{
    FileInfo info;
    info.device = quint64(st.st_dev);
    info.inode = quint64(st.st_ino);
    info.size = qint64(st.st_size);
    // Nanoseconds since the epoch, so 2 seconds and 500 nanoseconds give 2000000500.
    info.changed = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    info.kind = kindOf(st.st_mode);
    // Keeps the permission bits with setuid, setgid and sticky, and drops the file type bits, so
    // the value can go back to setPermissions unchanged.
    info.permissions = quint32(st.st_mode & 07777);
    return info;
}

class PosixFile : public File {
public:
    explicit PosixFile(int fd) : fd_(fd) { }
    ~PosixFile() override { ::close(fd_); } // closing drops the locks too
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    qint64 readSome(qint64 offset, char* buffer, qint64 size) override
    {
        // May read fewer bytes than asked, and returns 0 at end of file.
        const ssize_t n = ::pread(fd_, buffer, size_t(size), off_t(offset));
        return n < 0 ? -qint64(errno) : qint64(n);
    }

    qint64 writeSome(qint64 offset, const char* bytes, qint64 size) override
    {
        const ssize_t n = ::pwrite(fd_, bytes, size_t(size), off_t(offset));
        return n < 0 ? -qint64(errno) : qint64(n);
    }

    // A file system without a data sync (EINVAL) has nothing to wait for.
    int sync() override { return ::fdatasync(fd_) != 0 && errno != EINVAL ? errno : 0; }

    int truncate(qint64 size) override { return ::ftruncate(fd_, off_t(size)) != 0 ? errno : 0; }

    // Where the file system cannot allocate, the C library writes zeros.
    int allocate(qint64 size) override
    {
        int error = 0;
        // posix_fallocate returns its error number rather than setting errno, and the call is
        // repeated when a signal interrupts it.
        do
            error = ::posix_fallocate(fd_, 0, off_t(size));
        while (error == EINTR);
        return error;
    }

    int info(FileInfo& out) const override
    {
        struct stat st { };
        if (::fstat(fd_, &st) != 0)
            return errno;
        out = infoOf(st);
        return 0;
    }

    int setPermissions(quint32 permissions) override { return ::fchmod(fd_, mode_t(permissions)) != 0 ? errno : 0; }

    int lock(qint64 offset, qint64 length, Lock kind) override
    {
        struct flock fl { };
        // Any kind other than Shared or Exclusive releases the range.
        fl.l_type = kind == Lock::Shared ? F_RDLCK : kind == Lock::Exclusive ? F_WRLCK : F_UNLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = off_t(offset);
        // A length of 0 reaches to the end of the file and past it, however far it grows.
        fl.l_len = off_t(length);
        for (;;) {
            // The SETLK form never waits: a conflicting lock makes the call fail at once.
            if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0)
                return 0;
            if (errno == EINTR)
                continue;
            // Systems report a conflicting lock as either EACCES or EAGAIN, so callers get EAGAIN
            // for both.
            return errno == EACCES ? EAGAIN : errno;
        }
    }

private:
    int fd_;
};

} // namespace

std::unique_ptr<File> PosixFileSystem::open(const QString& path, Mode mode, int& error)
{
    const QByteArray native = QFile::encodeName(path);
    // Write mode creates the file and fails with EEXIST when the path already exists; O_CLOEXEC
    // keeps the descriptor out of child processes.
    const int flags = mode == Mode::Read ? O_RDONLY : mode == Mode::ReadWrite ? O_RDWR : O_WRONLY | O_CREAT | O_EXCL;
    // Not blocking: opening a named pipe waits for its other end, a device
    // perhaps for ever. A regular file drops the flag again, to be read and
    // written as always; anything else the caller refuses.
    int fd = -1;
    do
        fd = ::open(native.constData(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    // Wrapped before the checks below, so that returning nullptr closes the descriptor through the
    // destructor.
    auto file = std::make_unique<PosixFile>(fd);
    struct stat st { };
    // Only a regular file goes back to blocking mode; if fstat fails, the file is returned with
    // O_NONBLOCK still set.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const int status = ::fcntl(fd, F_GETFL);
        if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
            error = errno;
            return nullptr;
        }
    }
    error = 0;
    return file;
}

int PosixFileSystem::info(const QString& path, FileInfo& out)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno;
    out = infoOf(st);
    return 0;
}

int PosixFileSystem::rename(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0 ? errno : 0;
}

int PosixFileSystem::remove(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) != 0 ? errno : 0;
}

std::shared_ptr<FileSystem> FileSystem::standard()
{
    // A function-local static is made once, on the first call, and every caller shares that one
    // instance.
    static const std::shared_ptr<FileSystem> posix = std::make_shared<PosixFileSystem>();
    return posix;
}

} // namespace data
