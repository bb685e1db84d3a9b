#include "data/FileLookup.h"

#include "data/FileNames.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace data {

namespace {

constexpr QDir::Filters everyEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// The names in `folder` that are `fileName` in any letters, as the folder
// gives them: a listing sorted by name would stat every entry to sort it.
QStringList sameIgnoringCase(const QDir& folder, const QString& fileName)
{
    QStringList found;
    QDirIterator entries(folder.path(), everyEntry);
    while (entries.hasNext()) {
        entries.next();
        if (entries.fileName().compare(fileName, Qt::CaseInsensitive) == 0)
            found << entries.fileName();
    }
    return found;
}

} // namespace

QString resolveFileName(const QString& name, const QString& dir)
{
    const QDir base(dir);
    const QFileInfo exact(base, name);
    // Where names ignore case, the name on the disk is looked up all the
    // same: it is the one messages give.
    if (exact.exists() && !fileNamesIgnoreCase())
        return exact.filePath();
    const QFileInfo requested(name);
    QDir parent(base.filePath(requested.path()));
    const QStringList found = sameIgnoringCase(parent, requested.fileName());
    if (found.size() == 1)
        return parent.filePath(found.front());
    if (found.isEmpty())
        return exact.filePath();
    // Several: the first by name, as it always was.
    const QStringList entries = parent.entryList(everyEntry);
    for (const QString& entry : entries) {
        if (entry.compare(requested.fileName(), Qt::CaseInsensitive) == 0)
            return parent.filePath(entry);
    }
    return exact.filePath();
}

} // namespace data
