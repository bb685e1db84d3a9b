#pragma once

#include "data/Failure.h"

#include <QChar>
#include <QString>

namespace station {

// Every message of the tool that makes the example station from its sources.
class SourceErrors {
public:
    // A source line that does not say what it should.
    static data::Failure atLine(const QString& file, int line, const QString& what);
    static data::Failure inRow(const QString& table, int row, const QString& field, const QString& what);
    static data::Failure noCharacter(QChar c);
    static data::Failure noColour(const QString& name);
    static data::Failure outsidePalette();
    static data::Failure cannotRead(const QString& path, const QString& why);
    static data::Failure cannotWrite(const QString& path, const QString& why);

private:
    static data::Failure source(const QString& text);
};

} // namespace station
