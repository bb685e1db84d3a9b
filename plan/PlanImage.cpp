#include "plan/PlanImage.h"

#include "data/FileLookup.h"
#include "ui/BitmapFile.h"
#include "ui/UiErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace plan {

QImage PlanImage::read(const QString& fileName, const QString& dir)
{
    if (!isPng(fileName))
        return ui::BitmapFile::read(fileName, dir);
    const QString path = data::resolveFileName(fileName, dir);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw ui::UiErrors::cannotOpenFile(fileName);
    QImageReader reader(&file, "png");
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull())
        throw ui::UiErrors::badImage(reader.errorString());
    return image;
}

} // namespace plan
