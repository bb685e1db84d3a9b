#pragma once

#include "data/Failure.h"
#include "data/FileSystem.h"

#include <QString>

namespace files {

// Every message of the station's pictures.
class PictureErrors {
public:
    static data::Failure cannotOpenFile(const QString& fileName);
    // A picture's name that leads to `kind`, no regular file.
    static data::Failure notAFile(const QString& fileName, data::FileKind kind);
    static data::Failure noImageData();
    static data::Failure badImage(const QString& readerText);
};

} // namespace files
