#pragma once

#include "data/Table.h"
#include "history/Author.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace history {

// One row of the change history: one field of one edited record, or one
// record added or deleted.
//
// An added or deleted record is one row whose POLE holds a mark no dBase
// field name can be ("(dodano)", "(usunięto)"), and whose JEST (added) or
// BYLO (deleted) holds the record's key values as "ODCINEK „ITR”", several
// joined by ", ". The table keeps the columns it always had, so every dBase
// tool reads it and every history file made before reads as it did.
struct HistoryRow {
    QString when;   // KIEDY: ISO date and time with the UTC offset
    QString user;   // KTO
    QString host;   // HOST
    QString table;  // TABELA: the table's file name
    qint64 record;  // REKORD: counted from 1, as dBase counts
    QString field;  // POLE: the field edited, or the mark of an insert or delete
    QString before; // BYLO: the old value as the windows show it
    QString after;  // JEST: the new value as the windows show it

    enum class Kind { Edit, Insert, Delete };
    static inline const QString insertMark = QStringLiteral("(dodano)");
    static inline const QString deleteMark = QStringLiteral("(usunięto)");

    // The rows a change gives: an edit one per field whose shown value
    // changed; an insert or a delete one, with the values of `keyFields`
    // (those the table has) as the record holds them.
    static std::vector<HistoryRow> of(const data::Table::Change& change, const QStringList& keyFields,
                                      const Author& who, const QDateTime& when);

    Kind kind() const;
    // The key values an insert or delete row records, field and value.
    std::vector<std::pair<QString, QString>> keyValues() const;
    // As the row writes them: "ODCINEK „ITR”, SOT „21”".
    static QString keyText(const std::vector<std::pair<QString, QString>>& values);

    // How KIEDY writes a moment.
    static QString timeText(const QDateTime& when);
};

} // namespace history
