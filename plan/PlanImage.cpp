/*
 * Loads a plan picture from the station folder, choosing the reader by the file name's ending.
 * Names not ending in .png go to files::BitmapFile. PNG bytes are decoded here with QImageReader,
 * so read() and check() fail with the same message as load().
 */
#include "plan/PlanImage.h"

#include "data/Station.h"
#include "files/BitmapFile.h"
#include "files/PictureErrors.h"
#include "files/PictureFile.h"

#include <QBuffer>
#include <QImageReader>

namespace plan {

QImage PlanImage::read(const QString& fileName, data::Station& station)
{
    return load(fileName, station).image();
}

files::PictureData PlanImage::load(const QString& fileName, data::Station& station)
{
    if (!isPng(fileName))
        return files::BitmapFile::load(station, fileName);
    QBuffer file;
    file.setData(files::PictureFile::contents(station, fileName));
    file.open(QIODevice::ReadOnly);
    QImageReader reader(&file, "png");
    // Auto-transform is off, so the pixels are kept as stored and any orientation tag is ignored.
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull())
        throw files::PictureErrors::badImage(reader.errorString());
    return image;
}

files::BitmapFile::Pending PlanImage::check(const QString& fileName, data::Station& station)
{
    if (!isPng(fileName))
        return files::BitmapFile::check(station, fileName);
    const QImage image = read(fileName, station);
    // A PNG is decoded here already, so the later decode only hands back the image it holds.
    return {image.size(), [image] { return files::PictureData(image); }};
}

} // namespace plan
