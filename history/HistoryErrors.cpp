/*
 * Wraps a history write failure in a message naming the table and history file, with the cause's
 * text on a new line and its code and kind.
 */
#include "history/HistoryErrors.h"

namespace history {

data::Failure HistoryErrors::notRecorded(const QString& table, const QString& history, const data::Failure& why)
{
    return data::Failure(why.code(), why.kind(),
                         QStringLiteral("Zmiana w tabeli %1 została zapisana, ale nie udało się jej zapisać "
                                        "w historii zmian %2:\n%3")
                             .arg(table, history, why.message()));
}

} // namespace history
