/*
 * Writes test tables with the program's own DBF writer, plus a production .MDX beside them when
 * fields are indexed. writeTable creates an empty table, then builds blank records through the
 * open file and fills them. Without an index it appends them at once. With one, it first creates
 * the MDX, lets that handle go at the block's end, and appends through a fresh open of the table.
 * The write* helpers fix each station table's name, layout and index, and section builds one
 * ODCINKI row in column order.
 */
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"

#include "data/DbfFile.h"
#include "data/MdxIndex.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace testing_support {

void writeTable(const QString& path, const QString& layout, const std::vector<QVariantList>& rows,
                const QStringList& indexed)
{
    // Starts from nothing; removing a missing file is not an error.
    QFile::remove(path);
    data::DbfCreateOptions options;
    options.indexedFields = indexed;
    data::DbfFile::create(path, data::DbfField::listFrom(layout), *testing_support::platformFiles(), options);
    std::vector<QByteArray> records;
    {
        const std::shared_ptr<data::DbfFile> file = data::DbfFile::open(path, testing_support::platformFiles());
        for (const QVariantList& row : rows) {
            QByteArray record = file->blankRecord();
            // Values go by position, so a row shorter than the layout leaves its later fields as
            // blankRecord made them.
            for (int i = 0; i < row.size(); ++i)
                file->setValue(record, i, row.at(i));
            records.push_back(record);
        }
        // Without an index the records go in now; an empty row list appends nothing.
        if (indexed.isEmpty() && !records.empty())
            file->appendRecords(records);
        if (!indexed.isEmpty()) {
            const QFileInfo table(path);
            // completeBaseName drops only the last suffix: "CZESTOTL.DBF" gives "CZESTOTL.MDX".
            const QString mdx = table.dir().filePath(table.completeBaseName() + QStringLiteral(".MDX"));
            QFile::remove(mdx);
            data::MdxIndex::create(mdx, file->fields(), indexed, {}, *testing_support::platformFiles(),
                                   file->languageDriver());
        }
    }
    if (!indexed.isEmpty() && !records.empty())
        data::DbfFile::open(path, testing_support::platformFiles())->appendRecords(records);
}

void writeMer(const QString& dir, const std::vector<QVariantList>& rows)
{
    writeTable(QDir(dir).filePath(QStringLiteral("MER.DBF")), QString::fromLatin1(merLayout), rows);
}

void writeCzestotl(const QString& dir, const std::vector<QVariantList>& rows)
{
    writeTable(QDir(dir).filePath(QStringLiteral("CZESTOTL.DBF")), QString::fromLatin1(czestotlLayout), rows,
               {QStringLiteral("C_OZN")});
}

void writeOdcinki(const QString& dir, const std::vector<QVariantList>& rows)
{
    writeTable(QDir(dir).filePath(QStringLiteral("ODCINKI.DBF")), QString::fromLatin1(odcinkiLayout), rows);
}

QVariantList section(const QString& name, const QString& sot, const QVariant& czest, const QVariant& nadEot,
                     const QStringList& neighbours, const QVariantList& eots, const QVariant& ilOdb,
                     const QString& dlugosc, const QString& uwagi)
{
    // The values follow odcinkiLayout's 23 columns: 6 leading fields, then OD_GR, U_GR and G_Z for
    // 4 neighbours (12), then E1 to E4 (4), then NAD_EOT.
    QVariantList row{name, sot, czest, ilOdb, dlugosc, uwagi};
    for (int i = 0; i < 4; ++i) {
        // A missing neighbour gets an empty name but still the "<" and ">" marks.
        row << (i < neighbours.size() ? neighbours.at(i) : QString()) << QStringLiteral("<") << QStringLiteral(">");
    }
    for (int i = 0; i < 4; ++i)
        row << (i < eots.size() ? eots.at(i) : QVariant());
    row << nadEot;
    return row;
}

} // namespace testing_support
