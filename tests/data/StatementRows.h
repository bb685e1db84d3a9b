#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Every statement of the windows, and a few more, run over the tables of the
// working directory, their rows written out as lines: so that two runs (with
// the index and without it, with an index that is stale, missing, damaged or
// read-only) can be compared line by line.
namespace data {
class Station;
}

namespace dataset_test {

// The values the statements look up: present in the tables and not.
struct Probe {
    QStringList sections;
    std::vector<int> codes;
    QStringList families;
};

// Each statement with each set of values: a line naming the statement and
// its values, then one line per row, all its columns.
QStringList statementRows(data::Station& station, const Probe& probe);

// The section review's frequency table (CZESTOTL.DBF by C_OZN): its rows in
// index order with no master, then following the review statement for each
// section of the probe; NR, C_OZN and KOLOR of each row.
QStringList detailRows(data::Station& station, const Probe& probe);

// What detailRows() must give, worked out from the records alone: the
// frequencies whose C_OZN is the section's CZEST (the first section of that
// name) when the review statement gives that section a row, equal keys in
// record order, a blank key counting as 0 as dBase keys it.
QStringList detailRowsFromRecords(data::Station& station, const Probe& probe);

} // namespace dataset_test
