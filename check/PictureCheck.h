#pragma once

#include "check/Finding.h"

#include <QString>

#include <vector>

namespace data {
class Station;
}

namespace check {

// The two plan pictures, read as the plan window reads them.
class PictureCheck {
public:
    static std::vector<Finding> check(data::Station& station);
};

} // namespace check
