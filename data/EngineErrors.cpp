/*
 * Builds the SQL engine's failures; each, its own two texts included, passes through statement, so
 * all carry code Statement and kind EDBEngineError.
 */
#include "data/EngineErrors.h"

namespace data {

Failure EngineErrors::cannotStart()
{
    return statement(QStringLiteral("Cannot start the SQL engine"));
}

Failure EngineErrors::noFileNamed()
{
    return statement(QStringLiteral("dbf: no file named"));
}

Failure EngineErrors::statement(const QString& sqliteText)
{
    return Failure(Failure::Code::Statement, QString::fromLatin1(Failure::Engine), sqliteText);
}

} // namespace data
