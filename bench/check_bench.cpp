// obwodnik-check's work on a station folder (StationCheck::run: every
// table read and checked, the index compared, pictures and pages read):
// on a copy of the shipped station, and on that copy with a section table
// of 100,000 rows (the shipped 23, then generated sections of both classes,
// each a neighbour of the one before and after it).

#include "check/StationCheck.h"
#include "data/DbfFile.h"
#include "data/Station.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kLargeSections = 100000;

void copyStation(const QString& to)
{
    const QDir station(QStringLiteral(OBW_SOURCE_DIR "/station"));
    for (const QString& name : station.entryList(QDir::Files))
        QFile::copy(station.filePath(name), QDir(to).filePath(name));
}

QString sectionName(int n)
{
    return QStringLiteral("S%1").arg(n, 6, 10, QLatin1Char('0'));
}

// The shipped rows, then generated ones up to `rows`.
void growSections(const QString& dir, int rows)
{
    const QString path = QDir(dir).filePath(QStringLiteral("ODCINKI.DBF"));
    std::vector<QByteArray> records;
    std::vector<data::DbfField> fields;
    {
        const auto shipped = data::DbfFile::open(path, data::FileSystem::standard());
        fields = shipped->fields();
        data::DbfFile::Scanner scan(*shipped);
        while (const char* r = scan.next())
            records.emplace_back(r, shipped->recordLength());
    }
    QFile::remove(path);
    data::DbfFile::create(path, fields, *data::FileSystem::standard());
    const auto file = data::DbfFile::open(path, data::FileSystem::standard());
    const auto set = [&](QByteArray& r, const char* field, const QVariant& v) {
        file->setValue(r, file->fieldIndex(QString::fromLatin1(field)), v);
    };
    const int first = int(records.size());
    for (int n = first; n < rows; ++n) {
        const bool low = n % 2 == 0;
        QByteArray r = file->blankRecord();
        set(r, "ODCINEK", sectionName(n));
        set(r, "SOT", low ? QStringLiteral("21") : QStringLiteral("22"));
        set(r, "CZEST", low ? 21 : 10);
        set(r, "IL_ODB", 1);
        set(r, "DLUGOSC", QString::number(100 + n % 900));
        set(r, "UWAGI", QStringLiteral("Odcinek wygenerowany nr %1").arg(n));
        if (n > first)
            set(r, "OD_GR1", sectionName(n - 1));
        if (n + 1 < rows)
            set(r, "OD_GR2", sectionName(n + 1));
        set(r, "NAD_EOT", low ? 7 : 6);
        records.push_back(r);
    }
    file->appendRecords(records);
}

class Station {
public:
    explicit Station(int sections)
    {
        copyStation(dir_.path());
        if (sections > 0)
            growSections(dir_.path(), sections);
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

void BM_CheckShippedStation(benchmark::State& state)
{
    static const Station station(0);
    size_t findings = 0;
    for (auto _ : state) {
        // A station of its own each time, as every run of the tool makes.
        data::Station folder(station.path(), data::FileSystem::standard());
        findings = check::StationCheck::run(folder).size();
    }
    state.counters["findings"] = double(findings);
}
BENCHMARK(BM_CheckShippedStation)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckSectionTable100k(benchmark::State& state)
{
    static const Station station(kLargeSections);
    size_t findings = 0;
    for (auto _ : state) {
        // A station of its own each time, as every run of the tool makes.
        data::Station folder(station.path(), data::FileSystem::standard());
        findings = check::StationCheck::run(folder).size();
    }
    state.counters["findings"] = double(findings);
}
BENCHMARK(BM_CheckSectionTable100k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
