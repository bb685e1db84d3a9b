#pragma once

#include "plan/PlanLayout.h"

#include <QString>

namespace data {
class Station;
}

namespace plan {

// Writes a layout into PLANY.DBF and ZNACZNIK.DBF of the station folder,
// making them when there are none. Rows are changed through the data layer
// as any table edit is (a record lock on each, the header lock to append),
// and the change history records each one; a row already as it should be is
// left alone.
class PlanTableWriter {
public:
    static void write(const PlanLayout& layout, data::Station& station);
};

} // namespace plan
