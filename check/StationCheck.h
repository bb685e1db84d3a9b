#pragma once

#include "check/Finding.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace data {
class Station;
}

namespace check {

// Everything the check knows about a station folder: the tables, their
// indexes, the rows of each table, the plan's markers, the pictures and the
// pages. The report gives the findings in the order of the files and
// records they concern (inFileOrder).
class StationCheck {
public:
    // Why `dir` cannot be checked at all (no such folder, not a folder, not
    // readable), or empty when it can.
    static QString uncheckable(const QString& dir);
    static std::vector<Finding> run(data::Station& station);

    // Orders `findings` by file, then by record: the files of `files` first,
    // in that order (letter case ignored), then every other file in the
    // order it first comes; in a file, what concerns the file as a whole
    // before its records, and the records in their order. Findings of the
    // same place keep the order the checks made them in.
    static void inFileOrder(std::vector<Finding>& findings, const QStringList& files);
};

} // namespace check
