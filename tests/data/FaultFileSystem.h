#pragma once

#include "data/FileSystem.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace dbf_test {

// The platform's files, with one chosen call made to fail: the disk-fault
// tests run in this process, deterministically, and every other call goes
// through as the program makes it. Every call is logged, so that a test can
// first count the calls of a change and then strike the one it means.
class FaultFileSystem : public data::FileSystem {
public:
    enum class Op { Open, Read, Write, Sync, Truncate, Allocate, Rename };

    struct Call {
        Op op;
        QString file;  // the file's name, without its folder
        qint64 offset; // reads and writes
        qint64 size;   // reads, writes and allocations
    };

    struct Fault {
        // The call that fails: the nth (from 1) call for which `matches` holds.
        std::function<bool(const Call&)> matches;
        int nth = 1;
        int error = 0; // the error number it fails with
        // A write: how many bytes reach the file before it fails (0: none).
        qint64 written = 0;
        // The call fills the disk instead of failing by itself: from it on,
        // files may grow by `room` bytes in all; a write or an allocation
        // that would make one longer than that fails with `error` (the part
        // of a write that fits going through), as on a nearly full disk,
        // while what stays inside a file goes on.
        bool full = false;
        qint64 room = 0;
    };

    FaultFileSystem() = default;
    explicit FaultFileSystem(Fault fault) : fault_(std::move(fault)) { }

    // A fault on the nth call of `op` to the file `name` (letter case ignored).
    static Fault at(Op op, const QString& name, int nth, int error, qint64 written = 0);
    // The disk full (ENOSPC) from the nth call of `op` to `name` on, but
    // for `room` bytes.
    static Fault fullFrom(Op op, const QString& name, int nth, qint64 room = 0);

    const std::vector<Call>& calls() const { return calls_; }
    // How many calls of `op` to `name` were made.
    int count(Op op, const QString& name) const;
    bool struck() const { return struck_; }
    // How many of `wanted` bytes a file may grow by now; the rest fails
    // with fault().error. Takes them from the disk's room.
    qint64 grow(qint64 wanted);

    std::unique_ptr<data::File> open(const QString& path, Mode mode, int& error) override;
    int info(const QString& path, data::FileInfo& out) override;
    int rename(const QString& from, const QString& to) override;
    int remove(const QString& path) override;

    // Logs `call`; its error number when it is the one to fail, else 0 (a
    // full disk's call is left to noRoom()).
    int strike(const Call& call);
    const Fault& fault() const { return fault_; }

private:
    std::shared_ptr<data::FileSystem> real_ = data::FileSystem::standard();
    Fault fault_;
    std::vector<Call> calls_;
    int matched_ = 0;
    bool struck_ = false;
    qint64 room_ = 0; // what files may still grow by, once a full fault struck
};

} // namespace dbf_test
