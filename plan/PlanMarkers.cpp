/*
 * Holds the 27 built-in markers in number order, marker n at index n - 1, and maps a marker's
 * number to its plan's caption.
 */
#include "plan/PlanMarkers.h"

namespace plan {

const std::array<PlanMarker, 27>& PlanMarker::all()
{
    static constexpr std::array<PlanMarker, 27> markers{{
        {"ITA", 227, 311},   {"ITB", 225, 370},  {"Iz1", 396, 311},  {"Iz2", 442, 368},  {"Iz3", 618, 366},
        {"IT1", 765, 373},   {"IT2", 831, 311},  {"IT4", 846, 237},  {"Iz5", 721, 238},  {"Iz6", 812, 165},
        {"IT6", 899, 164},   {"Iz7", 888, 93},   {"Iz10", 208, 120}, {"Iz11", 384, 192}, {"Iz101", 608, 192},
        {"Iz102", 680, 192}, {"ITS", 912, 264},  {"ITR", 920, 328},  {"Iz16", 840, 328}, {"Iz14", 656, 264},
        {"IT1a", 581, 328},  {"Iz12", 432, 328}, {"Iz13", 464, 264}, {"IT4", 208, 192},  {"IT2", 216, 264},
        {"IT1", 216, 328},   {"IT6", 48, 120},
    }};
    return markers;
}

QString PlanMarker::planOf(int number)
{
    // Any number up to 12, including 0 or negatives, gives "Kzn 1"; every larger number gives
    // "Kzn".
    return number <= 12 ? QStringLiteral("Kzn 1") : QStringLiteral("Kzn");
}

} // namespace plan
