#pragma once

#include "data/FileSystem.h"
#include "data/Station.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "tests/support/Printers.h"

namespace testing_support {

// The platform's own files, as the program's start hands them on.
std::shared_ptr<data::FileSystem> platformFiles();

// A fresh folder, and the station over it (through the platform's files)
// for what a test opens there. The working directory is left alone: nothing
// the program does reads it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    // Made at the first call, over the folder as it is then.
    data::Station& station();

private:
    QTemporaryDir dir_;
    std::unique_ptr<data::Station> station_;
};

} // namespace testing_support
