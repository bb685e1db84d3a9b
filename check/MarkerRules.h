#pragma once

#include "check/Finding.h"
#include "check/StationRows.h"

#include <vector>

namespace check {

// Every section a marker of the station plan names has a row in the
// section table; a click on a marker without one ends in a failure box.
class MarkerRules {
public:
    static std::vector<Finding> check(const StationRows& rows);
};

} // namespace check
