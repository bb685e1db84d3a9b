/*
 * Reads a pipe-separated text table. The first line that is neither blank nor a '#' comment is the
 * header naming the columns. Every later line is a row that must have as many cells as the header.
 * Rows keep their 1-based source line for messages, and cell finds a value by its header name.
 */
#include "station/tool/TextTable.h"

#include "data/Failure.h"
#include "station/tool/SourceErrors.h"

#include <QFile>
#include <QFileInfo>

namespace station {

namespace {

QStringList cellsOf(const QString& line)
{
    // "ODCINEK | SOT" gives ["ODCINEK","SOT"]. A trailing '|' adds an empty last cell, which then
    // counts against the header.
    QStringList cells = line.split(QLatin1Char('|'));
    for (QString& c : cells)
        c = c.trimmed();
    return cells;
}

data::Failure sourceError(const QString& file, int line, const QString& what)
{
    return SourceErrors::atLine(file, line, what);
}

} // namespace

TextTable TextTable::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SourceErrors::cannotRead(path, file.errorString());
    TextTable table;
    table.fileName_ = QFileInfo(path).fileName();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = cellsOf(line);
        if (table.columns_.isEmpty()) {
            table.columns_ = cells;
            continue;
        }
        if (cells.size() != table.columns_.size())
            throw sourceError(
                table.fileName_, i + 1,
                QStringLiteral("%1 cells, the header names %2").arg(cells.size()).arg(table.columns_.size()));
        table.rows_.push_back({i + 1, cells});
    }
    // A file that is empty or holds only comments is refused, at its line count.
    if (table.columns_.isEmpty())
        throw sourceError(table.fileName_, lines.size(), QStringLiteral("no header line"));
    return table;
}

QString TextTable::cell(const Row& row, const QString& column) const
{
    // With duplicate headers, the first column of that name wins. An unknown column throws at the
    // row's line.
    const qsizetype at = columns_.indexOf(column);
    if (at < 0)
        throw sourceError(fileName_, row.line, QStringLiteral("no column %1").arg(column));
    return row.cells.at(at);
}

} // namespace station
