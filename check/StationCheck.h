#pragma once

#include "check/Finding.h"

#include <QString>

#include <vector>

namespace check {

// Everything the check knows about a station folder, in the order the
// report gives it: the tables, their indexes, the rows of each table, the
// plan's markers, the pictures and the pages.
class StationCheck {
public:
    // Why `dir` cannot be checked at all (no such folder, not a folder, not
    // readable), or empty when it can.
    static QString uncheckable(const QString& dir);
    static std::vector<Finding> run(const QString& dir);
};

} // namespace check
