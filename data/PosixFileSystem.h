#pragma once

#include "data/FileSystem.h"

namespace data {

// The files of a POSIX system (Linux): every platform call of the data
// layer. Locks are open-file-description locks (F_OFD_SETLK), so two open
// files of one process exclude each other as two programs do.
class PosixFileSystem : public FileSystem {
public:
    std::unique_ptr<File> open(const QString& path, Mode mode, int& error) override;
    int info(const QString& path, FileInfo& out) override;
    int rename(const QString& from, const QString& to) override;
    int remove(const QString& path) override;
};

} // namespace data
