#pragma once

#include "check/Finding.h"

#include <QString>

#include <vector>

namespace data {
class Station;
}

namespace check {

// The 42 page files of the two viewers: each present and read whole, as
// the viewers read it. A viewer shows a missing page as an empty tab,
// without a word, so the check is the one place that says so.
class PageCheck {
public:
    static std::vector<Finding> check(data::Station& station);
};

} // namespace check
