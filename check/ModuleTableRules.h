#pragma once

#include "check/Finding.h"
#include "check/StationRows.h"

#include <vector>

namespace check {

// The rows of the module table: class, role, family and a whole TYP, one
// row per class, role and family, and a row for every class, role and
// family a designation of the finder can need.
class ModuleTableRules {
public:
    static std::vector<Finding> check(const StationRows& rows);
};

} // namespace check
