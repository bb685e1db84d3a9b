/*
 * Turns a layout into rows and brings each table into line with them, one position at a time. Rows
 * at the same position are compared and rewritten only when they differ. Surplus stored rows are
 * removed and missing ones appended.
 */
#include "plan/PlanTableWriter.h"

#include "data/DbfFile.h"
#include "data/Station.h"
#include "data/Table.h"
#include "history/ChangeHistory.h"
#include "plan/PlanTables.h"

#include <QDir>
#include <QFileInfo>

namespace plan {

namespace {

using Row = QVariantList;

bool sameValue(const QVariant& stored, const QVariant& wanted)
{
    // Text is compared as strings. A number that is stored blank never counts as equal, so a blank
    // field is written even when 0 is wanted.
    if (wanted.typeId() == QMetaType::QString)
        return stored.toString() == wanted.toString();
    return !stored.isNull() && stored.toDouble() == wanted.toDouble();
}

// `keys`: the fields the change history names an added or removed row by.
void syncTable(const QString& name, const std::vector<data::DbfField>& fields, const std::vector<Row>& rows,
               const QStringList& keys, data::Station& station)
{
    QString path = station.filePath(name);
    // When there is no table yet, one is created with the wanted fields in the station folder.
    if (!QFileInfo(path).isFile()) {
        path = QDir(station.folder()).filePath(name);
        data::DbfFile::create(path, fields, station.fileSystem());
    }
    data::Table table(station);
    table.setObjectName(name);
    table.setTableName(path);
    std::vector<data::Field*> declared;
    for (const data::DbfField& f : fields)
        declared.push_back(table.addField(f.name, f.kind, f.kind == data::FieldKind::Text ? f.width : 0));
    table.open();
    // Watching starts before any edit, so the history sees every change made below.
    history::ChangeHistory::watch(table, keys);
    const auto store = [&](const Row& row) {
        for (size_t c = 0; c < declared.size(); ++c)
            table.setColumnValue(declared[c], row[qsizetype(c)]);
        table.post();
    };
    // Rows are matched by position. With 5 stored and 3 wanted, rows 0 to 2 are compared, rows 4
    // and 3 are removed, and nothing is appended.
    const int stored = table.rowCount();
    const int kept = std::min(stored, int(rows.size()));
    for (int r = 0; r < kept; ++r) {
        table.moveToRow(r);
        const Row& row = rows[size_t(r)];
        bool same = true;
        for (size_t c = 0; c < declared.size(); ++c)
            same = same && sameValue(declared[c]->value(), row[qsizetype(c)]);
        if (same)
            continue;
        table.edit();
        store(row);
    }
    // Removing from the end backwards keeps the positions of the rows still to be removed
    // unchanged.
    for (int r = stored - 1; r >= kept; --r) {
        table.moveToRow(r);
        table.remove();
    }
    for (size_t r = size_t(kept); r < rows.size(); ++r) {
        table.insert();
        store(rows[r]);
    }
    table.close();
}

} // namespace

void PlanTableWriter::write(const PlanLayout& layout, data::Station& station)
{
    std::vector<Row> plans;
    for (const PlanLayout::Plan& p : layout.plans)
        plans.push_back({p.number, p.caption, p.file, p.at.x(), p.at.y(), double(p.colour)});
    std::vector<Row> markers;
    for (const PlanLayout::Marker& m : layout.markers)
        markers.push_back({m.plan, m.section, m.at.x(), m.at.y()});
    syncTable(PlanTables::plansFile, PlanTables::plansLayout(), plans, {QStringLiteral("NR")}, station);
    syncTable(PlanTables::markersFile, PlanTables::markersLayout(), markers,
              {QStringLiteral("PLAN"), QStringLiteral("ODCINEK"), QStringLiteral("X"), QStringLiteral("Y")}, station);
}

} // namespace plan
