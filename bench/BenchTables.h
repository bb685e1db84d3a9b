#pragma once

#include <QString>

namespace data {
class DataSet;
class Station;
} // namespace data

// The tables the scan benchmarks read, in the layouts of the installation's
// section, module and frequency tables. Made once into the build directory
// (or $OBW_BENCH_TABLES) and reused while their row count matches.
class BenchTables {
public:
    static QString sections(int rows);
    static QString modules(int rows);
    static QString frequencies(int rows);
    // The fields a data set over the frequency table binds, as the windows' do.
    static void addFrequencyFields(data::DataSet& d);
    // The station over `folder` (absolute), one for the whole benchmark
    // program, so that its engine keeps the tables it attached between runs
    // as the program's does.
    static data::Station& station(const QString& folder);

private:
    static QString directory();
};
