#pragma once

#include <QString>

#include <vector>

namespace check {

// What the finder can look up: every device of every designation that a
// choice of frequencies and family composes, by the finder's own rules
// (eot::composeDesignation, eot::assignRoles).
struct DeviceNeed {
    int sot = 0;
    QString role;    // "N" or "O"
    int code = 0;    // the integer frequency code
    QString family;  // "3-7", "9", "1"
    QString example; // a designation that has this device, e.g. "EOT-9150"

    // One need per device kind (SOT class, role, code and family), each
    // with the first designation found for it, in the finder's order of
    // families and frequencies.
    static const std::vector<DeviceNeed>& all();
};

} // namespace check
