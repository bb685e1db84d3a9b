/*
 * Reads the ODCINEK column of the station's ODCINKI.DBF into a list of distinct, non-empty names
 * in record order, throwing when the file or the column is absent.
 */
#include "plan/SectionNames.h"

#include "data/DbfErrors.h"
#include "data/DbfFile.h"
#include "data/Station.h"

#include <QFileInfo>
#include <QSet>

namespace plan {

QStringList SectionNames::read(data::Station& station)
{
    const QString name = QStringLiteral("ODCINKI.DBF");
    const QString path = station.filePath(name);
    // Checked before opening, so an absent table is reported as missing, by its name.
    if (!QFileInfo(path).isFile())
        throw data::DbfErrors::missing(name);
    const std::shared_ptr<data::DbfFile> file = data::DbfFile::open(path, station.sharedFileSystem());
    const int field = file->fieldIndex(QStringLiteral("ODCINEK"));
    if (field < 0)
        throw data::DbfErrors::fieldNotFound(file->fileName(), QStringLiteral("ODCINEK"));
    QStringList names;
    QSet<QString> seen;
    QByteArray record;
    const quint32 count = file->recordCount();
    // The loop ends at the first record readRecord() fails on, so only the names before that
    // record are returned.
    for (quint32 recno = 0; recno < count && file->readRecord(recno, record); ++recno) {
        if (data::DbfFile::isDeleted(record.constData()))
            continue;
        const QString n = file->value(record.constData(), field, recno).toString();
        // Blank names are skipped and the seen set keeps only the first of any duplicates, so the
        // order is that of first appearance.
        if (!n.isEmpty() && !seen.contains(n)) {
            seen.insert(n);
            names << n;
        }
    }
    return names;
}

} // namespace plan
