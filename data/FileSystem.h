#pragma once

#include <QString>

#include <memory>

namespace data {

// What a name leads to. Only a regular file is read or written as a table,
// an index, a page or a picture; the others are refused, saying which.
enum class FileKind { Regular, Folder, Pipe, Socket, Device, Other };

// What the data layer learns of a file: which one it is (device and inode),
// its size, the time of its last change, what kind of file it is and its
// permission bits.
struct FileInfo {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 changed = 0; // nanoseconds since the epoch
    FileKind kind = FileKind::Other;
    quint32 permissions = 0;

    bool regular() const { return kind == FileKind::Regular; }
};

// One open file. Failures come back as the system's error numbers, for the
// caller to word: the table and the index name them differently.
class File {
public:
    enum class Lock { Shared, Exclusive, Unlock };

    virtual ~File() = default;

    // One positioned read or write, as the system makes it: the bytes moved
    // (a write may move fewer than asked, a read fewer at the end of the
    // file), or minus the error number.
    virtual qint64 readSome(qint64 offset, char* buffer, qint64 size) = 0;
    virtual qint64 writeSome(qint64 offset, const char* bytes, qint64 size) = 0;
    // 0 or the error number. sync(): what was written so far reaches the
    // disk before anything written later.
    virtual int sync() = 0;
    virtual int truncate(qint64 size) = 0;
    // Makes the file at least `size` bytes long with its room on the disk
    // taken (what it grew by reads as zeros), so that writes below `size`
    // cannot find the disk full: 0, or the error number (ENOSPC when there
    // is no room). A failure may leave the file longer: the caller truncates.
    virtual int allocate(qint64 size) = 0;
    virtual int info(FileInfo& out) const = 0;
    virtual int setPermissions(quint32 permissions) = 0;
    // Sets or drops a lock of `length` bytes at `offset` (0: up to the end
    // and past it) without waiting. The lock belongs to this open file, so
    // it excludes other open files of this process as well as other
    // programs. 0, EAGAIN when another holds it, or the error number.
    virtual int lock(qint64 offset, qint64 length, Lock kind) = 0;

    // Reads up to `size` bytes at `offset`, fewer only at the end of the
    // file; minus the error number when the system refuses.
    qint64 read(qint64 offset, char* buffer, qint64 size);
    // Writes all `size` bytes at `offset`, in order: 0, or the error number
    // (EIO for a write that moves nothing), some bytes perhaps written.
    int write(qint64 offset, const char* bytes, qint64 size);
};

// Every call the data layer makes to the platform's files goes through one
// of these: the program's own (standard(), POSIX), or one a test gives to
// make an exact call fail.
class FileSystem {
public:
    enum class Mode {
        Read,      // an existing file, for reading
        ReadWrite, // an existing file, for reading and writing
        Create,    // a new file for writing; an existing one fails with EEXIST
    };

    virtual ~FileSystem() = default;

    // The open file, or nullptr with the error number in `error`. Never
    // waits: a named pipe or a device opens at once too (or fails), for the
    // caller to refuse by its kind (openRegular()).
    virtual std::unique_ptr<File> open(const QString& path, Mode mode, int& error) = 0;
    // The file a name leads to now (links followed): 0 or the error number.
    virtual int info(const QString& path, FileInfo& out) = 0;
    virtual int rename(const QString& from, const QString& to) = 0;
    virtual int remove(const QString& path) = 0;

    // As open(), but only a regular file: for anything else (a folder, a
    // named pipe, a device, a socket), whether or not it opened, nullptr with
    // `kind` saying what it is and `error` 0. Otherwise `kind` is Regular.
    std::unique_ptr<File> openRegular(const QString& path, Mode mode, int& error, FileKind& kind);

    // The platform's own, holding nothing that changes.
    static std::shared_ptr<FileSystem> standard();
};

} // namespace data
