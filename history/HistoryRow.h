#pragma once

#include "data/Table.h"
#include "history/Author.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace history {

// One row of the change history: one field of one changed record.
struct HistoryRow {
    QString when;   // KIEDY: ISO date and time with the UTC offset
    QString user;   // KTO
    QString host;   // HOST
    QString table;  // TABELA: the table's file name
    qint64 record;  // REKORD: counted from 1, as dBase counts
    QString field;  // POLE
    QString before; // BYLO: the old value as the windows show it
    QString after;  // JEST: the new value as the windows show it

    // The rows a change gives: an edit one per field whose shown value
    // changed, an insert or a delete one for every field of the table.
    static std::vector<HistoryRow> of(const data::Table::Change& change, const Author& who, const QDateTime& when);

    // How KIEDY writes a moment.
    static QString timeText(const QDateTime& when);
};

} // namespace history
