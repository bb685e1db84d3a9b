#include "data/FileLookup.h"

#include "data/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace data {

namespace {
constexpr QDir::Filters everyEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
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
    const QStringList found = namesIgnoringCase(parent.path(), requested.fileName());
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
