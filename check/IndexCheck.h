#pragma once

#include "check/Finding.h"
#include "check/StationRows.h"

#include <QString>

#include <vector>

namespace data {
class Station;
}

namespace check {

// The production indexes of the three tables: the one the program needs
// (the frequency table's tag over C_OZN) is there, every index opens, can
// be kept valid by the program and agrees with its table's records.
// Read only: where the program would mend an index, this only reports it.
class IndexCheck {
public:
    // Only the tables that `rows` could read: the others have their finding.
    static std::vector<Finding> check(data::Station& station, const StationRows& rows);
};

} // namespace check
