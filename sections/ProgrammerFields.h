#pragma once

#include <QStringList>

namespace data {
class DataSet;
}

namespace sections {

// The frequency table's columns as the programmer's data-entry window
// declares them, in its order, with its grid's labels and widths.
void declareFrequencyEntryFields(data::DataSet& table);
// The module table's columns, likewise.
void declareModuleEntryFields(data::DataSet& table);

// The columns that tell the rows apart, as the finder looks them up; the
// change history names an added or deleted row by them.
QStringList frequencyKeyFields(); // EOT, SOT, C_OZN
QStringList moduleKeyFields();    // SOT, R, EOT

} // namespace sections
