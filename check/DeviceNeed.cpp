/*
 * Builds the list behind DeviceNeed::all by driving the finder's own rules over every combination
 * of family and frequency choices. enumerate fills an eot::FinderState the way the groups' clicks
 * would, then lets eot::composeDesignation build the designation. It skips combinations that give
 * an empty designation and lets eot::assignRoles derive the one or two devices. add keeps one need
 * per device kind. The list is built on the first call to all and kept for the life of the
 * program.
 */
#include "check/DeviceNeed.h"

#include "eot/FinderState.h"
#include "eot/FrequencyChoice.h"

#include <algorithm>

namespace check {

namespace {

// What a group's click stores: the code, index and class of its choice.
void choose(int index, QString& code, int& indexOut, int& sot)
{
    code = eot::codeOfIndex(index);
    indexOut = index;
    sot = eot::sotClassOfIndex(index);
}

void add(std::vector<DeviceNeed>& needs, const QString& role, int sot, const QString& code, const eot::FinderState& s)
{
    // A kind is identified by SOT class, role, code and family, never by designation. A later
    // designation with an already-known kind is dropped, so example keeps the first designation
    // met in loop order.
    DeviceNeed need{sot, role, code.toInt(), s.family, s.designation};
    const bool known = std::any_of(needs.begin(), needs.end(), [&](const DeviceNeed& n) {
        return n.sot == need.sot && n.role == need.role && n.code == need.code && n.family == need.family;
    });
    if (!known)
        needs.push_back(std::move(need));
}

std::vector<DeviceNeed> enumerate()
{
    std::vector<DeviceNeed> needs;
    for (int rt = 0; rt < 3; ++rt) {
        // Under the families "9" and "1" the receiver groups are hidden at "0".
        const int receivers = rt == 0 ? eot::frequencyChoiceCount : 1;
        for (int n = 0; n < eot::frequencyChoiceCount; ++n) {
            for (int r1 = 0; r1 < receivers; ++r1) {
                for (int r2 = 0; r2 < receivers; ++r2) {
                    eot::FinderState s;
                    s.familyIndex = rt;
                    s.family = eot::familyOfIndex(rt);
                    choose(n, s.transmitterCode, s.transmitterIndex, s.transmitterSot);
                    choose(r1, s.receiver1Code, s.receiver1Index, s.receiver1Sot);
                    choose(r2, s.receiver2Code, s.receiver2Index, s.receiver2Sot);
                    s.designation = eot::composeDesignation(s);
                    if (s.designation.isEmpty())
                        continue;
                    eot::assignRoles(s);
                    add(needs, s.device1Role, s.device1Sot, s.device1Code, s);
                    // The second device is added only when assignRoles sets twoDevices to 1.
                    if (s.twoDevices == 1)
                        add(needs, s.device2Role, s.device2Sot, s.device2Code, s);
                }
            }
        }
    }
    return needs;
}

} // namespace

const std::vector<DeviceNeed>& DeviceNeed::all()
{
    // A function-local static is initialised on the first call, thread-safely under C++11. Every
    // later call returns a reference to the same vector.
    static const std::vector<DeviceNeed> needs = enumerate();
    return needs;
}

} // namespace check
