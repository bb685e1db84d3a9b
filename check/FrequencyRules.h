#pragma once

#include "check/Finding.h"
#include "check/StationRows.h"

#include <vector>

namespace check {

// The rows of the frequency table against the fixed frequency table (code,
// class, frequency), one row per family, class and code, and a row for
// every device the finder can look up whose module is in the module table.
class FrequencyRules {
public:
    static std::vector<Finding> check(const StationRows& rows);
};

} // namespace check
