#include "plan/PlanImage.h"

#include "data/Station.h"
#include "files/BitmapFile.h"
#include "files/PictureErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace plan {

QImage PlanImage::read(const QString& fileName, data::Station& station)
{
    if (!isPng(fileName))
        return files::BitmapFile::read(station, fileName);
    const QString path = station.filePath(fileName);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw files::PictureErrors::cannotOpenFile(fileName);
    QImageReader reader(&file, "png");
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull())
        throw files::PictureErrors::badImage(reader.errorString());
    return image;
}

} // namespace plan
