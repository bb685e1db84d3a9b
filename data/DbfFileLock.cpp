/*
 * Takes and drops one data set's record lock on an open file of its own, opened read/write through
 * the table's file system and refused when its device and inode differ from the table's. lock()
 * drops any earlier record before locking the new one. When the system refuses to drop a lock,
 * unlock() closes the file instead, and the next lock() opens it again.
 */
#include "data/DbfFileLock.h"

#include "data/DbfErrors.h"
#include "data/DbfFile.h"

#include <cerrno>

namespace data {

// EAGAIN means another open file holds the byte; any other error throws.
bool DbfFileLock::setLock(File& file, qint64 offset, File::Lock kind, const QString& name)
{
    const int error = file.lock(offset, 1, kind);
    if (error == EAGAIN)
        return false;
    if (error != 0)
        throw DbfErrors::cannotOpen(name, error);
    return true;
}

DbfFileLock::DbfFileLock(const DbfFile& file)
    : fs_(file.sharedFileSystem()),
      path_(file.path()),
      name_(file.fileName()),
      identity_(file.identity())
{
    openFile();
}

void DbfFileLock::openFile()
{
    int error = 0;
    std::unique_ptr<File> opened = fs_->open(path_, FileSystem::Mode::ReadWrite, error);
    if (!opened)
        throw DbfErrors::cannotOpen(name_, error);
    FileInfo info;
    if (opened->info(info) != 0 || std::pair(info.device, info.inode) != identity_)
        throw DbfErrors::replaced(name_);
    file_ = std::move(opened);
}

DbfFileLock::~DbfFileLock() = default;

void DbfFileLock::lock(quint32 recno)
{
    // Asking again for the record already held keeps its lock rather than dropping and re-taking
    // it.
    if (held_ == qint64(recno))
        return;
    unlock();
    if (!file_)
        openFile();
    if (!setLock(*file_, recordOffset(recno), File::Lock::Exclusive, name_))
        throw DbfErrors::recordLocked(name_);
    held_ = recno;
}

void DbfFileLock::unlock() noexcept
{
    if (held_ < 0)
        return;
    if (file_->lock(recordOffset(quint32(held_)), 1, File::Lock::Unlock) != 0)
        file_.reset();
    held_ = -1;
}

} // namespace data
