#pragma once

#include <QString>

#include <memory>

namespace shared_test {

// A lock on one byte of a table file as other dBase programs of the system
// take it: a process-owned fcntl lock on Linux, LockFileEx on Windows.
class ByteLock {
public:
    // Opens `path` for the locks; a failure is a data::Failure.
    explicit ByteLock(const QString& path);
    ~ByteLock();
    ByteLock(const ByteLock&) = delete;
    ByteLock& operator=(const ByteLock&) = delete;

    void hold(qint64 offset);
    void release(qint64 offset);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace shared_test
