#pragma once

#include "files/BitmapFile.h"

#include <QImage>
#include <QString>

namespace data {
class Station;
}

namespace plan {

// A plan picture: a Windows bitmap of any depth, or PNG (told by the name's
// ending), read as the picture controls read bitmaps, with their messages.
class PlanImage {
public:
    static QImage read(const QString& fileName, data::Station& station);
    // The same picture, a bitmap of the common kind as its file holds its
    // pixels (files::BitmapFile::load()).
    static files::PictureData load(const QString& fileName, data::Station& station);
    // Fails as read() fails; a bitmap's pixels may be decoded later, when
    // the picture is wanted.
    static files::BitmapFile::Pending check(const QString& fileName, data::Station& station);
    static bool isPng(const QString& fileName)
    {
        return fileName.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
    }
};

} // namespace plan
