#pragma once

#include "data/Failure.h"
#include "data/FileSystem.h"

#include <QString>

namespace ui {

// Every message of the pictures and printouts the windows show.
class UiErrors {
public:
    static data::Failure cannotOpenFile(const QString& fileName);
    // A picture's name that leads to `kind`, no regular file.
    static data::Failure notAFile(const QString& fileName, data::FileKind kind);
    static data::Failure noImageData();
    static data::Failure badImage(const QString& readerText);
    static data::Failure cannotSave(const QString& path, const QString& why);
    static data::Failure cannotStartPrint();
    static data::Failure cannotStartPage();
    static data::Failure printFailed();
};

} // namespace ui
