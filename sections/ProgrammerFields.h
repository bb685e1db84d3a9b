#pragma once

namespace data {
class DataSet;
}

namespace sections {

// The frequency table's columns as the programmer's data-entry window
// declares them, in its order, with its grid's labels and widths.
void declareFrequencyEntryFields(data::DataSet& table);
// The module table's columns, likewise.
void declareModuleEntryFields(data::DataSet& table);

} // namespace sections
