#pragma once

#include <QImage>
#include <QString>

namespace data {
class Station;
}

namespace files {

// Reading a Windows bitmap as the picture controls load one, with no
// widget in sight: the station check reads the plan pictures the same way.
class BitmapFile {
public:
    // Reads `fileName` (letter case ignored) in the station's folder,
    // through its file system. A file that cannot be opened fails with
    // "Cannot open file %s" naming `fileName`, one that is not a valid
    // bitmap with the reader's own message.
    static QImage read(const data::Station& station, const QString& fileName);
};

} // namespace files
