#pragma once

#include "data/Failure.h"

#include <QString>

namespace history {

// Every message of the change history.
class HistoryErrors {
public:
    // A change that table `table` took but history file `history` did not,
    // for `why`; its code and kind are those of `why`.
    static data::Failure notRecorded(const QString& table, const QString& history, const data::Failure& why);
};

} // namespace history
