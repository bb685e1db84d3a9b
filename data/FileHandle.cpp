/*
 * Wraps one open table file from the given FileSystem and turns the system error numbers its File
 * gives back into data-layer failures that name the file. The constructor decides once whether the
 * file is writable. size, identity and change time each ask the file again through info(). write
 * refuses before touching a file that was opened read-only.
 */
#include "data/FileHandle.h"

#include "data/DbfErrors.h"

#include <cerrno>

namespace data {

FileHandle::FileHandle(FileSystem& fs, const QString& path, const QString& name) : name_(name)
{
    int error = 0;
    FileKind kind = FileKind::Regular;
    // Read/write is tried first. Only a refusal of permission or a read-only file system falls
    // back to a read-only open, so any other error keeps its own message.
    file_ = fs.openRegular(path, FileSystem::Mode::ReadWrite, error, kind);
    writable_ = file_ != nullptr;
    if (!file_ && (error == EACCES || error == EROFS || error == EPERM))
        file_ = fs.openRegular(path, FileSystem::Mode::Read, error, kind);
    if (!file_) {
        // openRegular leaves the error at 0 for a folder, pipe, device or socket, so its kind is
        // what gets reported.
        if (kind != FileKind::Regular)
            throw DbfErrors::notAFile(name_, kind);
        if (error == ENOENT || error == ENOTDIR)
            throw DbfErrors::missing(name_);
        throw DbfErrors::cannotOpen(name_, error);
    }
}

FileInfo FileHandle::info() const
{
    FileInfo info;
    if (const int error = file_->info(info))
        throw DbfErrors::readFailed(name_, error);
    return info;
}

std::pair<quint64, quint64> FileHandle::identity() const
{
    const FileInfo i = info();
    return {i.device, i.inode};
}

qint64 FileHandle::size() const
{
    return info().size;
}

std::pair<qint64, qint64> FileHandle::sizeAndTime() const
{
    const FileInfo i = info();
    return {i.size, i.changed};
}

qint64 FileHandle::read(qint64 offset, char* buffer, qint64 size) const
{
    const qint64 done = file_->read(offset, buffer, size);
    if (done < 0)
        throw DbfErrors::readFailed(name_, int(-done));
    return done;
}

void FileHandle::write(qint64 offset, const char* buffer, qint64 size)
{
    if (!writable_)
        throw DbfErrors::readOnly(name_);
    if (const int error = file_->write(offset, buffer, size))
        throw DbfErrors::writeFailed(name_, error);
}

void FileHandle::barrier()
{
    if (const int error = file_->sync())
        throw DbfErrors::writeFailed(name_, error);
}

void FileHandle::truncate(qint64 size)
{
    if (const int error = file_->truncate(size))
        throw DbfErrors::writeFailed(name_, error);
}

} // namespace data
