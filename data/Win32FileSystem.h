#pragma once

#include "data/FileSystem.h"

namespace data {

// The files of Windows: every platform call of the data layer there.
// Files are opened shared for reading, writing and deleting, as other dBase
// programs on a share open them, and locked with LockFileEx on the same
// offsets and lengths as on Linux, so users on both lock each other out
// alike. Failures are reported as the error numbers the POSIX layer gives,
// so every message reads the same on both systems.
class Win32FileSystem : public FileSystem {
public:
    std::unique_ptr<File> open(const QString& path, Mode mode, int& error) override;
    int info(const QString& path, FileInfo& out) override;
    int rename(const QString& from, const QString& to) override;
    int remove(const QString& path) override;
};

} // namespace data
