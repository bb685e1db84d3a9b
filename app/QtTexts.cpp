/*
 * Finds Qt's Polish catalogue in the given folders in order and loads the first one found into the
 * translator.
 */
#include "app/QtTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace app {

QStringList QtTexts::folders()
{
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
}

bool QtTexts::load(QTranslator& translator, const QStringList& from)
{
    for (const QString& folder : from) {
        const QString path = QDir(folder).filePath(catalogue);
        // Checking isFile first skips folders without the catalogue; the first folder that loads
        // ends the search and later folders are never tried.
        if (QFileInfo(path).isFile() && translator.load(path))
            return true;
    }
    return false;
}

} // namespace app
