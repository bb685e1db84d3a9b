/*
 * Always lists the module beside the program first; a second path is added only when an installed
 * subfolder is configured, normalised by cleanPath so ".." parts resolve.
 */
#include "app/PrinterModuleFiles.h"

#include <QDir>

namespace app {

QStringList printerModuleFiles(const QString& programFolder)
{
    const QDir folder(programFolder);
    const QString name = QStringLiteral(OBW_PRINTER_MODULE_NAME);
    QStringList files{folder.filePath(name)};
    const QString installed = QStringLiteral(OBW_PRINTER_MODULE_INSTALLED);
    if (!installed.isEmpty())
        files << QDir::cleanPath(folder.filePath(installed + QLatin1Char('/') + name));
    return files;
}

} // namespace app
