#pragma once

#include <QString>

#include <array>

namespace plan {

// One marker of the station plan: the section it names and where it
// stands, in the plan window's client coordinates.
struct PlanMarker {
    const char* section;
    int left;
    int top;

    // Markers 1 to 12 lie on plan "Kzn 1", 13 to 27 on plan "Kzn".
    static const std::array<PlanMarker, 27>& all();
    // The caption of the plan that marker `number` (1 to 27) lies on.
    static QString planOf(int number);
};

} // namespace plan
