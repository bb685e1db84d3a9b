/*
 * Converts text tables into dBase files. Rows come from plainRows, which reads cells by the
 * layout's field names, or from SectionRows for the section table. writeTable checks and converts
 * every value against its field and recreates the .DBF. For indexed fields it reads the written
 * records back and builds an .MDX beside the table. write runs the three tables in a fixed order
 * with one date.
 */
#include "station/tool/StationTables.h"

#include "data/DbfFile.h"
#include "data/Failure.h"
#include "data/MdxIndex.h"
#include "data/Win1250.h"
#include "station/tool/SectionRows.h"
#include "station/tool/SourceErrors.h"
#include "station/tool/TextTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace station {

namespace {

data::Failure valueError(const QString& table, int row, const data::DbfField& f, const QString& what)
{
    return SourceErrors::inRow(table, row, f.name, what);
}

// The cell as the field stores it; text that the field would cut or the code
// page cannot hold, and numbers that are not numbers, are refused.
QVariant valueOf(const data::DbfField& f, const QVariant& cell, const QString& table, int row)
{
    // Text is checked for Windows-1250 first, then its encoded length is compared with the field
    // width.
    if (f.kind == data::FieldKind::Text) {
        const QString text = cell.toString();
        if (!data::Win1250::canEncode(text))
            throw valueError(table, row, f, QStringLiteral("not Windows-1250 text"));
        if (data::Win1250::encode(text).size() > f.width)
            throw valueError(table, row, f, QStringLiteral("longer than %1 characters").arg(f.width));
        return text;
    }
    // For non-text fields, a null or empty cell stays a null value, which is a blank field.
    if (cell.isNull() || cell.toString().isEmpty())
        return {};
    bool ok = false;
    const double number = cell.toString().toDouble(&ok);
    if (!ok)
        throw valueError(table, row, f, QStringLiteral("not a number"));
    if (f.kind == data::FieldKind::SmallInt)
        return int(number);
    return number;
}

} // namespace

std::vector<QVariantList> StationTables::plainRows(const QString& sourcePath, const QString& layout)
{
    const TextTable table = TextTable::read(sourcePath);
    std::vector<QVariantList> rows;
    for (const TextTable::Row& row : table.rows()) {
        QVariantList values;
        // A layout field missing from the table's header throws at this row's line.
        for (const data::DbfField& f : data::DbfField::listFrom(layout))
            values << table.cell(row, f.name);
        rows.push_back(values);
    }
    return rows;
}

void StationTables::writeTable(const QString& path, const QString& layout, const std::vector<QVariantList>& rows,
                               const QStringList& indexed, QDate made, const std::shared_ptr<data::FileSystem>& fs)
{
    const std::vector<data::DbfField> fields = data::DbfField::listFrom(layout);
    const QString name = QFileInfo(path).fileName();
    data::DbfCreateOptions options;
    options.indexedFields = indexed;
    options.updated = made;
    for (size_t r = 0; r < rows.size(); ++r) {
        QVariantList values;
        for (size_t i = 0; i < fields.size(); ++i)
            values << valueOf(fields[i], rows[r].value(qsizetype(i)), name, int(r) + 1);
        options.rows.push_back(values);
    }
    // The old table is removed directly, not through fs. A missing file is not an error.
    QFile::remove(path);
    data::DbfFile::create(path, fields, *fs, options);
    if (indexed.isEmpty())
        return;
    // The table is reopened so the index is built from the record bytes exactly as stored, with
    // the file's own field list and language driver.
    const std::shared_ptr<data::DbfFile> file = data::DbfFile::open(path, fs);
    std::vector<QByteArray> records;
    data::DbfFile::Scanner scan(*file);
    while (const char* record = scan.next())
        records.emplace_back(record, file->recordLength());
    const QFileInfo table(path);
    // The index sits beside the table under its base name: CZESTOTL.DBF gives CZESTOTL.MDX.
    const QString mdx = table.dir().filePath(table.completeBaseName() + QStringLiteral(".MDX"));
    QFile::remove(mdx);
    data::MdxIndex::create(mdx, file->fields(), indexed, records, *fs, file->languageDriver(), made);
}

QStringList StationTables::write(const QString& sourceDir, const QString& outDir, QDate made,
                                 const std::shared_ptr<data::FileSystem>& fs)
{
    const QDir src(sourceDir);
    const QDir out(outDir);
    // Order: MER, then CZESTOTL with an index over C_OZN, then ODCINKI. The returned list is
    // written out by hand, not collected.
    writeTable(out.filePath(QStringLiteral("MER.DBF")), QString::fromLatin1(merLayout),
               plainRows(src.filePath(QStringLiteral("MER.txt")), QString::fromLatin1(merLayout)), {}, made, fs);
    writeTable(out.filePath(QStringLiteral("CZESTOTL.DBF")), QString::fromLatin1(czestotlLayout),
               plainRows(src.filePath(QStringLiteral("CZESTOTL.txt")), QString::fromLatin1(czestotlLayout)),
               {QStringLiteral("C_OZN")}, made, fs);
    writeTable(out.filePath(QStringLiteral("ODCINKI.DBF")), QString::fromLatin1(odcinkiLayout),
               SectionRows::fromTable(TextTable::read(src.filePath(QStringLiteral("ODCINKI.txt")))), {}, made, fs);
    return {QStringLiteral("MER.DBF"), QStringLiteral("CZESTOTL.DBF"), QStringLiteral("CZESTOTL.MDX"),
            QStringLiteral("ODCINKI.DBF")};
}

} // namespace station
