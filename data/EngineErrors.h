#pragma once

#include "data/Failure.h"

#include <QString>

namespace data {

// Every message of the SQL engine bridge: SQLite's own texts, passed on as
// they are, and the few of the bridge.
class EngineErrors {
public:
    static Failure cannotStart();
    static Failure noFileNamed();
    // A statement the engine refused, in SQLite's words.
    static Failure statement(const QString& sqliteText);
};

} // namespace data
