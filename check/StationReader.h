#pragma once

#include "check/Finding.h"
#include "check/StationRows.h"

#include <QString>

#include <vector>

namespace data {
class Station;
}

namespace check {

// Reads the three tables of a station folder with the program's own data
// layer, each opened as the data-entry window that declares all its columns
// opens it, but read only: a table the program could not open gives a
// finding with the program's message. Nothing in the folder is written.
class StationReader {
public:
    static StationRows read(data::Station& station, std::vector<Finding>& findings);

    // The name of a file of `dir` as it is spelt there, or `name` when
    // there is none.
    static QString shownName(data::Station& station, const QString& name);
};

} // namespace check
