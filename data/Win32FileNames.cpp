/*
 * On Windows, file names always compare without letter case; namesIgnoringCase lists, in their
 * stored spelling, every entry of the folder, hidden and system ones included, whose name matches.
 */
#include "data/FileNames.h"

#include <QDir>
#include <QDirIterator>

namespace data {

bool fileNamesIgnoreCase()
{
    return true;
}

QStringList namesIgnoringCase(const QString& folder, const QString& name)
{
    QStringList found;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        if (entries.fileName().compare(name, Qt::CaseInsensitive) == 0)
            found << entries.fileName();
    }
    return found;
}

} // namespace data
