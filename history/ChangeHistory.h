#pragma once

#include "data/DbfField.h"
#include "data/Table.h"
#include "history/HistoryRow.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace history {

// The change history of a station folder: HISTORIA.DBF, a dBase table
// beside the tables it records, so that the users' own dBase tools read it.
// Every change a watched table writes adds its rows (HistoryRow), all rows
// of one change in one append under the history's header lock; the table
// is made, Windows-1250, by the first change that finds none.
class ChangeHistory {
public:
    static inline const QString fileName = QStringLiteral("HISTORIA.DBF");
    // KIEDY, KTO, HOST, TABELA, REKORD, POLE, BYLO, JEST.
    static std::vector<data::DbfField> layout();

    // Records every change posted through `table` from now on, in the
    // folder of its file and through the file system the table's file was
    // opened with; an added or deleted record by the values of its
    // `keyFields`, the columns that tell its rows apart for a person. When
    // the history cannot be written the change stays and its post or
    // delete fails with a message saying so.
    static void watch(data::Table& table, const QStringList& keyFields);

    // Appends `rows` to the history in `dir`, making it when there is none;
    // every read and write goes through `fs`.
    static void append(const std::shared_ptr<data::FileSystem>& fs, const QString& dir,
                       const std::vector<HistoryRow>& rows);

    // The message of a change that its table took but its history did not.
    static data::Failure notRecorded(const QString& table, const data::Failure& why);

private:
    static void record(const data::Table::Change& change, const QStringList& keyFields);
};

} // namespace history
