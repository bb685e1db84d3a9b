#include "data/FileNames.h"

#include <QFile>

#include <cstring>
#include <dirent.h>
#include <memory>

namespace data {

bool fileNamesIgnoreCase()
{
    return false;
}

// Straight from the folder's entries: Qt's walk made a file information of
// each, several times the work of the comparison.
QStringList namesIgnoringCase(const QString& folder, const QString& name)
{
    QStringList found;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(QFile::encodeName(folder).constData()), closedir);
    if (!dir)
        return found;
    while (const dirent* entry = readdir(dir.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const QString entryName = QFile::decodeName(entry->d_name);
        if (entryName.compare(name, Qt::CaseInsensitive) == 0)
            found << entryName;
    }
    return found;
}

} // namespace data
