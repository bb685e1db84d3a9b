// Look-ups through the production index, on a frequency table of 100,000
// rows whose C_OZN (N 4) holds 10,000 codes, ten rows each, spread over the
// file, and the 1,000,000-row section table of the statement benchmarks:
//   BM_FinderLookUp          the finder's frequency look-up, as the window
//                            runs it, through the index over C_OZN
//   BM_FinderLookUpClustered the same where the rows of a code lie together
//                            (one read for the ten)
//   BM_FinderLookUpNoIndex   the same over a copy without the index (a scan)
//   BM_ReviewStatement       the section review statement: the section part
//                            scans the section table, the frequency part
//                            looks its code up in the index
//   BM_SectionPart           the section part alone
//   BM_FrequencyPart         the frequency part alone, as the join runs it
//   BM_DetailMove            the review's frequency table following a master
//                            that moves to the next section
//   BM_IndexCheckAtOpen      what the first use of the index after an open
//                            costs: every tag compared with the records
//   BM_BareScan              every record read, nothing decoded, for scale
// CPU time is reported: the machine is shared.

#include "bench/BenchTables.h"
#include "data/CheckedIndex.h"
#include "data/DataSource.h"
#include "data/DbfFile.h"
#include "data/MdxIndex.h"
#include "data/Query.h"
#include "data/Station.h"
#include "data/Table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

using data::FieldKind;

constexpr int kFrequencies = 100000;
constexpr int kCodes = 10000;
constexpr int kSections = 1000000;
const char* const kFamilies[] = {"3-7", "9", "1"};

QString benchDir(const char* name)
{
    const QDir base(QFileInfo(BenchTables::sections(10)).dir());
    QDir().mkpath(base.filePath(QString::fromLatin1(name)));
    return base.filePath(QString::fromLatin1(name));
}

// CZESTOTL.DBF with CZESTOTL.MDX over C_OZN in `dir`, made once; the rows
// of a code spread over the file, or `clustered` together.
void makeFrequencies(const QString& dir, bool clustered)
{
    const QString table = QDir(dir).filePath(QStringLiteral("CZESTOTL.DBF"));
    if (QFile::exists(table)
        && data::DbfFile::open(table, data::FileSystem::standard())->recordCount() == quint32(kFrequencies))
        return;
    QFile::remove(table);
    QFile::remove(QDir(dir).filePath(QStringLiteral("CZESTOTL.MDX")));
    data::DbfCreateOptions options;
    options.indexedFields = {QStringLiteral("C_OZN")};
    data::DbfFile::create(
        table,
        data::DbfField::listFrom(QStringLiteral("EOT C 3; SOT N 2; NR N 2; C_OZN N 4; CZESTOTL N 8; KOLOR C 20")),
        *data::FileSystem::standard(), options);
    const auto file = data::DbfFile::open(table, data::FileSystem::standard());
    std::vector<QByteArray> records;
    for (int i = 0; i < kFrequencies; ++i) {
        QByteArray r = file->blankRecord();
        file->setValue(r, 0, QString::fromLatin1(kFamilies[i % 3]));
        file->setValue(r, 1, 21 + i % 2);
        file->setValue(r, 2, i % 90);
        file->setValue(r, 3, clustered ? i / (kFrequencies / kCodes) : int((qint64(i) * 7919) % kCodes));
        file->setValue(r, 4, 1500.0 + i % 13000);
        file->setValue(r, 5, QStringLiteral("kolor %1").arg(i % 7));
        if (i % 97 == 0)
            r[0] = '*';
        records.push_back(r);
    }
    data::MdxIndex::create(QDir(dir).filePath(QStringLiteral("CZESTOTL.MDX")), file->fields(),
                           {QStringLiteral("C_OZN")}, {}, *data::FileSystem::standard(), file->languageDriver());
    file->appendRecords(records);
}

enum class Station { Indexed, Plain, Clustered };

// The station with the index, the same tables without it, and one whose
// frequencies lie in the order of their codes.
QString station(Station which)
{
    static const QString with = [] {
        const QString dir = benchDir("index");
        makeFrequencies(dir, false);
        QFile::remove(QDir(dir).filePath(QStringLiteral("ODCINKI.DBF")));
        QFile::link(BenchTables::sections(kSections), QDir(dir).filePath(QStringLiteral("ODCINKI.DBF")));
        return dir;
    }();
    static const QString without = [] {
        const QString dir = benchDir("index-plain");
        const QString table = QDir(dir).filePath(QStringLiteral("CZESTOTL.DBF"));
        QFile::remove(table);
        QFile::copy(QDir(with).filePath(QStringLiteral("CZESTOTL.DBF")), table);
        QFile f(table);
        f.open(QIODevice::ReadWrite);
        f.seek(28);
        f.write("\0", 1);
        return dir;
    }();
    if (which == Station::Clustered) {
        static const QString clustered = [] {
            const QString dir = benchDir("index-clustered");
            makeFrequencies(dir, true);
            return dir;
        }();
        return clustered;
    }
    return which == Station::Indexed ? with : without;
}

data::Station& enter(Station which = Station::Indexed)
{
    return BenchTables::station(station(which));
}

std::unique_ptr<data::Query> query(data::Station& at, const QStringList& sql)
{
    auto q = std::make_unique<data::Query>(at);
    q->setSql(sql);
    return q;
}

const QStringList kFinder = {
    QStringLiteral("select * from czestotl where sot = :Isot and C_ozn = :ico and eot = :ieot")};
const QStringList kReview = {QStringLiteral("select odcinki. *, czestotl.czestotl  from odcinki ,czestotl"),
                             QStringLiteral("where (odcinki.odcinek =  :od) and (czestotl.C_ozn = odcinki.czest)")};
const QStringList kSectionPart = {QStringLiteral("select * from odcinki where odcinek = :od")};
const QStringList kFrequencyPart = {
    QStringLiteral("select czestotl.czestotl from czestotl where czestotl.C_ozn = :czest")};

void BM_FinderLookUp(benchmark::State& state, Station which)
{
    auto q = query(enter(which), kFinder);
    BenchTables::addFrequencyFields(*q);
    int code = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        q->close();
        q->prepare();
        q->setParamInteger(QStringLiteral(":Isot"), 21);
        q->setParamInteger(QStringLiteral(":ico"), (code += 37) % kCodes);
        q->setParamText(QStringLiteral(":ieot"), QStringLiteral("3-7"));
        q->open();
        benchmark::DoNotOptimize(q->fieldByName(QStringLiteral("NR"))->asInteger());
        rows += q->rowCount();
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

void runOne(data::Query& q, const QString& param, const QVariant& value)
{
    q.close();
    q.prepare();
    if (value.typeId() == QMetaType::Int)
        q.setParamInteger(param, value.toInt());
    else
        q.setParamText(param, value.toString());
    q.open();
    benchmark::DoNotOptimize(q.rowCount());
}

void BM_Statement(benchmark::State& state, const QStringList* sql, const char* param, QVariant value)
{
    auto q = query(enter(), *sql);
    for (auto _ : state)
        runOne(*q, QString::fromLatin1(param), value);
    state.counters["rows"] = q->rowCount();
}

void BM_DetailMove(benchmark::State& state)
{
    data::Station& at = enter();
    data::Table sections(at);
    sections.setTableName(QStringLiteral("ODCINKI.DBF"));
    sections.addField(QStringLiteral("ODCINEK"), FieldKind::Text, 10);
    sections.addField(QStringLiteral("CZEST"), FieldKind::SmallInt);
    data::DataSource source;
    source.setDataSet(&sections);
    data::Table detail(at);
    detail.setTableName(QStringLiteral("CZESTOTL.DBF"));
    detail.setIndexFieldNames(QStringLiteral("C_OZN"));
    detail.setMasterSource(&source);
    detail.setMasterFields(QStringLiteral("CZEST"));
    BenchTables::addFrequencyFields(detail);
    sections.open();
    detail.open();
    qint64 rows = 0;
    for (auto _ : state) {
        sections.next();
        if (sections.eof())
            sections.first();
        rows += detail.rowCount();
        benchmark::DoNotOptimize(detail.fieldByName(QStringLiteral("NR"))->asInteger());
    }
    state.counters["detail_rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

// A table opened afresh each time, and its index checked by the first use.
// A copy of its own, which no statement has attached.
void BM_IndexCheckAtOpen(benchmark::State& state)
{
    const QString dir = benchDir("index-check");
    for (const char* name : {"CZESTOTL.DBF", "CZESTOTL.MDX"}) {
        QFile::remove(QDir(dir).filePath(QString::fromLatin1(name)));
        QFile::copy(QDir(station(Station::Indexed)).filePath(QString::fromLatin1(name)),
                    QDir(dir).filePath(QString::fromLatin1(name)));
    }
    const QString path = QDir(dir).filePath(QStringLiteral("CZESTOTL.DBF"));
    for (auto _ : state) {
        const auto file = data::DbfFile::open(path, data::FileSystem::standard());
        data::CheckedIndex* index = file->checkedIndex();
        if (!index->readsFile(file->fieldIndex(QStringLiteral("C_OZN"))))
            state.SkipWithError("the index disagrees with the records");
    }
}

void BM_BareScan(benchmark::State& state)
{
    data::Station& at = enter();
    const auto file = data::DbfFile::open(at.filePath(QStringLiteral("CZESTOTL.DBF")), at.sharedFileSystem());
    for (auto _ : state) {
        data::DbfFile::Scanner scan(*file);
        quint32 live = 0;
        while (const char* r = scan.next())
            live += !data::DbfFile::isDeleted(r);
        benchmark::DoNotOptimize(live);
    }
}

void registerAll()
{
    const auto add = [](const char* name, auto&&... args) {
        return benchmark::RegisterBenchmark(name, args...)->MeasureProcessCPUTime();
    };
    add("BM_FinderLookUp", BM_FinderLookUp, Station::Indexed)->Unit(benchmark::kMicrosecond);
    add("BM_FinderLookUpClustered", BM_FinderLookUp, Station::Clustered)->Unit(benchmark::kMicrosecond);
    add("BM_FinderLookUpNoIndex", BM_FinderLookUp, Station::Plain)->Unit(benchmark::kMillisecond);
    add("BM_ReviewStatement", BM_Statement, &kReview, ":od", QVariant(QStringLiteral("Iz500000")))
        ->Unit(benchmark::kMillisecond);
    add("BM_SectionPart", BM_Statement, &kSectionPart, ":od", QVariant(QStringLiteral("Iz500000")))
        ->Unit(benchmark::kMillisecond);
    // Section Iz500000 has CZEST 80 (BenchTables: the nine codes in turn).
    add("BM_FrequencyPart", BM_Statement, &kFrequencyPart, ":czest", QVariant(80))->Unit(benchmark::kMicrosecond);
    add("BM_DetailMove", BM_DetailMove)->Unit(benchmark::kMicrosecond);
    add("BM_IndexCheckAtOpen", BM_IndexCheckAtOpen)->Unit(benchmark::kMillisecond);
    add("BM_BareScan", BM_BareScan)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
