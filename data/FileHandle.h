#pragma once

#include "data/FileSystem.h"

#include <QString>

#include <memory>
#include <utility>

namespace data {

// An open table file with positioned reads and writes. Reads and writes
// never move a shared file offset, so several readers of one file do not
// disturb each other. Failures are data::Failure naming `name`.
class FileHandle {
public:
    // Opens `path` read/write when the file allows it, read-only otherwise.
    // A missing file and other open failures throw.
    FileHandle(FileSystem& fs, const QString& path, const QString& name);

    bool writable() const { return writable_; }
    // Device and inode: the same file however it was named.
    std::pair<quint64, quint64> identity() const;
    qint64 size() const;
    // The size and the time of the last change, in nanoseconds: what tells
    // that another program wrote to the file.
    std::pair<qint64, qint64> sizeAndTime() const;

    // Reads up to `size` bytes at `offset`; fewer only at the end of the file.
    qint64 read(qint64 offset, char* buffer, qint64 size) const;
    // Writes all `size` bytes at `offset`, in order, or throws.
    void write(qint64 offset, const char* buffer, qint64 size);
    // Data written so far reaches the disk before anything written later.
    void barrier();
    void truncate(qint64 size);

private:
    FileInfo info() const;

    QString name_;
    std::unique_ptr<File> file_;
    bool writable_ = false;
};

} // namespace data
