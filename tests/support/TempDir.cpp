/*
 * Gives each test a fresh temporary folder, and throws when none can be made. It offers whole-file
 * byte reads and writes, plus a station over the folder made on first use. platformFiles hands the
 * standard FileSystem to that station and to the table writers.
 */
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace testing_support {

std::shared_ptr<data::FileSystem> platformFiles()
{
    return data::FileSystem::standard();
}

TempDir::TempDir()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() = default;

data::Station& TempDir::station()
{
    // Later calls return the same station even if files were written since.
    if (!station_)
        station_ = std::make_unique<data::Station>(dir_.path(), platformFiles());
    return *station_;
}

void TempDir::write(const QString& name, const QByteArray& bytes) const
{
    QFile f(file(name));
    // Truncates an existing file; a short write throws just as a failed open does.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + name.toStdString());
}

QByteArray TempDir::read(const QString& name) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + name.toStdString());
    return f.readAll();
}

} // namespace testing_support
