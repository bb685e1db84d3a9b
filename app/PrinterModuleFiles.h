#pragma once

#include <QString>
#include <QStringList>

namespace app {

// Where the printer module is for the program in `programFolder`: beside it
// (the build tree, the Windows installation), then where an installation
// on Linux puts it.
QStringList printerModuleFiles(const QString& programFolder);

} // namespace app
