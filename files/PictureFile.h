#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace data {
class File;
class Station;
} // namespace data

namespace files {

// The bytes of one of the station's picture files, read through the
// station's file system: a name that leads to a named pipe or a device is
// refused at once instead of waiting on it. A file that cannot be opened or
// read fails with "Cannot open file %s" naming `fileName`.
class PictureFile {
public:
    static QByteArray contents(const data::Station& station, const QString& fileName);

    // The same in two steps: the open file, then all its bytes.
    static std::unique_ptr<data::File> open(const data::Station& station, const QString& fileName);
    static QByteArray contents(data::File& file, const QString& fileName);
};

} // namespace files
