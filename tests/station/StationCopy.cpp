/*
 * Reads the committed installation under the source tree's station directory and never writes to
 * it. copyTo copies its top-level files into a working directory, replacing any file of the same
 * name there. plan parses a .plan source from station/src. rows reads a table's records that are
 * not deleted, in record order, as maps keyed by field name.
 */
#include "tests/station/StationCopy.h"
#include "tests/support/TempDir.h"

#include "data/DbfFile.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace testing_support {

QString StationCopy::dir()
{
    return QStringLiteral(OBW_SOURCE_DIR "/station");
}

QString StationCopy::sourceDir()
{
    return dir() + QStringLiteral("/src");
}

QStringList StationCopy::files()
{
    // QDir::Files lists regular files only, sorted by name, so subdirectories such as src are left
    // out.
    return QDir(dir()).entryList(QDir::Files, QDir::Name);
}

void StationCopy::copyTo(const QString& target)
{
    for (const QString& name : files()) {
        const QString to = QDir(target).filePath(name);
        // QFile::copy will not overwrite an existing file, so the old one is removed first. When
        // no file is there the removal simply fails, and that is ignored.
        QFile::remove(to);
        if (!QFile::copy(QDir(dir()).filePath(name), to))
            throw std::runtime_error("cannot copy " + name.toStdString());
    }
}

station::PlanScript StationCopy::plan(const QString& name)
{
    return station::PlanScript::read(QDir(sourceDir()).filePath(name + QStringLiteral(".plan")));
}

std::vector<QVariantMap> StationCopy::rows(const QString& table)
{
    const auto file = data::DbfFile::open(QDir(dir()).filePath(table), testing_support::platformFiles());
    std::vector<QVariantMap> out;
    data::DbfFile::Scanner scan(*file);
    while (const char* record = scan.next()) {
        // Deleted records are dropped here, so the returned rows never include them.
        if (data::DbfFile::isDeleted(record))
            continue;
        QVariantMap row;
        for (size_t f = 0; f < file->fields().size(); ++f)
            row.insert(file->fields()[f].name, file->value(record, int(f), scan.recno()));
        out.push_back(row);
    }
    return out;
}

} // namespace testing_support
