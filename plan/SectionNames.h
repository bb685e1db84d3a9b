#pragma once

#include <QString>
#include <QStringList>

namespace data {
class Station;
}

namespace plan {

// The section names of ODCINKI.DBF, in the table's order, each once: what a
// new marker may name.
class SectionNames {
public:
    static QStringList read(data::Station& station);
};

} // namespace plan
