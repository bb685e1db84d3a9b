#pragma once

#include "check/Finding.h"
#include "check/StationRows.h"

#include <vector>

namespace check {

// The rows of the section table: names, SOT class, frequency code (against
// the fixed frequency table and the rows of the frequency table),
// receivers, length, neighbours and the transmitter's module.
class SectionRules {
public:
    static std::vector<Finding> check(const StationRows& rows);

    // Lengths above this many metres are unusual for one track circuit.
    static constexpr int longestUsual = 2000;
    // More receivers than this on one section are unusual.
    static constexpr int mostReceiversUsual = 4;
};

} // namespace check
