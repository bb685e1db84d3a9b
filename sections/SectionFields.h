#pragma once

#include <QStringList>

namespace data {
class DataSet;
}

namespace sections {

// The section table's columns as the data-entry window declares them, in its order.
void declareSectionEntryFields(data::DataSet& table);
// The column that names a section, as the change history names an added
// or deleted one: ODCINEK.
QStringList sectionKeyFields();

} // namespace sections
