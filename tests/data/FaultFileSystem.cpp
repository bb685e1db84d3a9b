/*
 * Wraps the platform's file system so that one chosen call fails. open logs an Open call and wraps
 * each real file in a FaultFile, whose reads, writes, syncs, truncations and allocations each pass
 * through strike() before reaching the real file. strike() logs every call, counts those the fault
 * matches, and fires once, on the nth. A disk-full fault fails nothing itself; from then on grow()
 * rations how far files may lengthen, drawing on the shared room_.
 */
#include "tests/data/FaultFileSystem.h"

#include <QFileInfo>

#include <cerrno>

namespace dbf_test {

namespace {

// Holds a reference to the file system that opened it, so that file system must outlive the
// wrapper; name_ is the bare file name the fault is matched against.
class FaultFile : public data::File {
public:
    FaultFile(FaultFileSystem& fs, std::unique_ptr<data::File> real, QString name)
        : fs_(fs),
          real_(std::move(real)),
          name_(std::move(name))
    {
    }

    qint64 readSome(qint64 offset, char* buffer, qint64 size) override
    {
        // A failed read or write reports its error number negated, while sync, truncate and
        // allocate report it positive.
        if (const int error = fs_.strike({FaultFileSystem::Op::Read, name_, offset, size}))
            return -error;
        return real_->readSome(offset, buffer, size);
    }

    // A write cut short moves the bytes that get through and returns their
    // count, as the system does; the write loop's next call gets the error.
    qint64 writeSome(qint64 offset, const char* bytes, qint64 size) override
    {
        // The error held back from a short write; the call that reports it is neither logged nor
        // counted by strike().
        if (pending_) {
            const int error = pending_;
            pending_ = 0;
            return -error;
        }
        const int error = fs_.strike({FaultFileSystem::Op::Write, name_, offset, size});
        if (!error)
            return writeWithRoom(offset, bytes, size);
        // With written 100 and size 512, 100 bytes reach the file and the next write fails; with
        // written 0, nothing is written and this call fails.
        const qint64 through = std::min(fs_.fault().written, size);
        if (through <= 0)
            return -error;
        pending_ = error;
        return real_->writeSome(offset, bytes, through);
    }

    int sync() override
    {
        if (const int error = fs_.strike({FaultFileSystem::Op::Sync, name_, 0, 0}))
            return error;
        return real_->sync();
    }

    int truncate(qint64 size) override
    {
        if (const int error = fs_.strike({FaultFileSystem::Op::Truncate, name_, size, 0}))
            return error;
        return real_->truncate(size);
    }

    // All or nothing: an allocation the disk has no room for takes none.
    int allocate(qint64 size) override
    {
        if (const int error = fs_.strike({FaultFileSystem::Op::Allocate, name_, 0, size}))
            return error;
        // Only growth past the current end is rationed: a file of 1000 bytes allocated to 1500
        // asks grow() for 500, and one allocated to 800 asks for 0.
        const qint64 growth = std::max<qint64>(0, size - this->size());
        if (fs_.grow(growth) < growth)
            return fs_.fault().error;
        return real_->allocate(size);
    }

    // Not logged and never faulted.
    int info(data::FileInfo& out) const override { return real_->info(out); }
    int setPermissions(quint32 permissions) override { return real_->setPermissions(permissions); }
    int lock(qint64 offset, qint64 length, Lock kind) override { return real_->lock(offset, length, kind); }

private:
    // Reads as 0 when the real file cannot report its size.
    qint64 size() const
    {
        data::FileInfo info;
        return real_->info(info) == 0 ? info.size : 0;
    }

    // On a full disk only the part of a write that fits goes through.
    qint64 writeWithRoom(qint64 offset, const char* bytes, qint64 size)
    {
        // A file of 100 bytes written at offset 90 with 20 bytes grows by 10; if grow() grants 4,
        // fits is 20 - 10 + 4 = 14. A write at 200 counts only its own 10 bytes, not the gap.
        const qint64 end = std::max(this->size(), offset);
        const qint64 growth = std::max<qint64>(0, offset + size - end);
        const qint64 fits = size - growth + fs_.grow(growth);
        // fits reaches 0 only when the whole write lies past the end and no room is left.
        if (fits <= 0)
            return -fs_.fault().error;
        return real_->writeSome(offset, bytes, fits);
    }

    FaultFileSystem& fs_;
    std::unique_ptr<data::File> real_;
    QString name_;
    int pending_ = 0;
};

} // namespace

FaultFileSystem::Fault FaultFileSystem::at(Op op, const QString& name, int nth, int error, qint64 written)
{
    Fault f;
    // op and name are captured by value, so the fault outlives its arguments.
    f.matches = [op, name](const Call& c) { return c.op == op && c.file.compare(name, Qt::CaseInsensitive) == 0; };
    f.nth = nth;
    f.error = error;
    f.written = written;
    return f;
}

FaultFileSystem::Fault FaultFileSystem::fullFrom(Op op, const QString& name, int nth, qint64 room)
{
    Fault f = at(op, name, nth, ENOSPC);
    f.full = true;
    f.room = room;
    return f;
}

// Until a full fault has struck, every wanted byte is granted. After it, with room 10, asking for
// 4 grants 4 and leaves 6.
qint64 FaultFileSystem::grow(qint64 wanted)
{
    if (!struck_ || !fault_.full)
        return wanted;
    const qint64 granted = std::min(wanted, room_);
    room_ -= granted;
    return granted;
}

int FaultFileSystem::count(Op op, const QString& name) const
{
    int n = 0;
    for (const Call& c : calls_)
        n += c.op == op && c.file.compare(name, Qt::CaseInsensitive) == 0;
    return n;
}

int FaultFileSystem::strike(const Call& call)
{
    calls_.push_back(call);
    // Matching calls are counted only until the fault strikes; an empty matches, or nth below 1,
    // never strikes.
    if (struck_ || !fault_.matches || !fault_.matches(call) || ++matched_ != fault_.nth)
        return 0;
    struck_ = true;
    room_ = fault_.room;
    return fault_.full ? 0 : fault_.error;
}

std::unique_ptr<data::File> FaultFileSystem::open(const QString& path, Mode mode, int& error)
{
    // The folder is dropped, so a fault names a file wherever it lies.
    const QString name = QFileInfo(path).fileName();
    if ((error = strike({Op::Open, name, 0, 0})))
        return nullptr;
    std::unique_ptr<data::File> real = real_->open(path, mode, error);
    if (!real)
        return nullptr;
    return std::make_unique<FaultFile>(*this, std::move(real), name);
}

int FaultFileSystem::info(const QString& path, data::FileInfo& out)
{
    return real_->info(path, out);
}

int FaultFileSystem::rename(const QString& from, const QString& to)
{
    // Logged under the target's name.
    if (const int error = strike({Op::Rename, QFileInfo(to).fileName(), 0, 0}))
        return error;
    return real_->rename(from, to);
}

int FaultFileSystem::remove(const QString& path)
{
    return real_->remove(path);
}

} // namespace dbf_test
