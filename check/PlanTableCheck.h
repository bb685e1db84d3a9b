#pragma once

#include "check/Finding.h"
#include "check/StationRows.h"

#include <QString>

#include <vector>

namespace data {
class Station;
}

namespace check {

// A station's own plans and markers (PLANY.DBF, ZNACZNIK.DBF), read as the
// plan window reads them: what it would tell at start-up, each picture
// readable, each marker inside its picture and naming a section of the
// section table, no section twice on one plan; a section on no plan is a
// warning.
class PlanTableCheck {
public:
    // Whether the station has either table; without them the built-in
    // plans stand and MarkerRules and PictureCheck check them.
    static bool applies(data::Station& station);
    static std::vector<Finding> check(data::Station& station, const StationRows& rows);
};

} // namespace check
