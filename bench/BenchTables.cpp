/*
 * Makes and keeps synthetic DBF tables for the benchmarks. sections, modules and frequencies each
 * give a field layout and a per-row filler, and ensure writes the file under directory() only when
 * no table with the wanted record count is there. Row values cycle through small fixed arrays by
 * the row index, and every 97th row gets the dBASE deletion mark. station keeps one Station per
 * folder for the whole process; addFrequencyFields declares on a DataSet the frequency table's
 * fields in its own order.
 */
#include "bench/BenchTables.h"

#include "data/DataSet.h"
#include "data/DbfFile.h"
#include "data/Station.h"

#include <QDir>

#include <QFile>
#include <map>
#include <memory>

#include <functional>
#include <memory>

namespace {

using Filler = std::function<void(const data::DbfFile&, QByteArray&, int)>;

std::vector<data::DbfField> fields(std::initializer_list<std::tuple<const char*, char, int, int>> list)
{
    std::vector<data::DbfField> out;
    for (const auto& [name, type, width, decimals] : list) {
        data::DbfField f;
        f.name = QString::fromLatin1(name);
        f.type = type;
        f.width = width;
        f.decimals = decimals;
        out.push_back(f);
    }
    return out;
}

// Makes `path` with `rows` records unless a table with that many is there.
QString ensure(const QString& path, const std::vector<data::DbfField>& layout, int rows, const Filler& fill)
{
    // Only the record count decides reuse; a file with the right count is kept even if its fields
    // differ.
    if (QFile::exists(path) && data::DbfFile::open(path, data::FileSystem::standard())->recordCount() == quint32(rows))
        return path;
    // The old file goes first, so a table with another count is replaced.
    QFile::remove(path);
    data::DbfFile::create(path, layout, *data::FileSystem::standard());
    auto file = data::DbfFile::open(path, data::FileSystem::standard());
    std::vector<QByteArray> batch;
    for (int i = 0; i < rows; ++i) {
        QByteArray r = file->blankRecord();
        fill(*file, r, i);
        // Row 0 is marked too: of 1000 rows, rows 0, 97, …, 970 are marked, eleven in all.
        if (i % 97 == 0)
            r[0] = '*';
        batch.push_back(r);
        // Records are appended 20000 at a time with a partial last batch: 50000 rows go in as
        // 20000, 20000 and 10000.
        if (batch.size() == 20000 || i + 1 == rows) {
            file->appendRecords(batch);
            batch.clear();
        }
    }
    return path;
}

// The empty entry makes every fourth row, from row 2 on, have no remarks.
const QString kRemarks[] = {
    QStringLiteral("Odbiornik zasilany z szafy przekaźnikowej"),
    QStringLiteral("Złącze izolowane przy zwrotnicy, sprawdzić styk"),
    QString(),
    QStringLiteral("Długość mierzona od semafora wjazdowego"),
};
// kCodes and kHertz are indexed by the same i % 9, so each code is paired with the same frequency
// in every row.
const int kCodes[] = {15, 18, 21, 24, 28, 80, 10, 12, 14};
const int kHertz[] = {1580, 1780, 2170, 2430, 2800, 8000, 10000, 12000, 14600};
const char* const kFamilies[] = {"3-7", "9", "1"};

} // namespace

data::Station& BenchTables::station(const QString& folder)
{
    // The map is static: a folder asked for again returns the same Station, and every Station
    // lives until the program exits.
    static std::map<QString, std::unique_ptr<data::Station>> stations;
    std::unique_ptr<data::Station>& s = stations[folder];
    if (!s)
        s = std::make_unique<data::Station>(folder, data::FileSystem::standard());
    return *s;
}

QString BenchTables::directory()
{
    const QByteArray env = qgetenv("OBW_BENCH_TABLES");
    // The environment variable overrides the built-in folder, which is created when missing.
    const QString dir = env.isEmpty() ? QStringLiteral(OBW_BENCH_TABLES) : QString::fromLocal8Bit(env);
    QDir().mkpath(dir);
    return dir;
}

QString BenchTables::sections(int rows)
{
    const auto layout =
        fields({{"ODCINEK", 'C', 10, 0}, {"SOT", 'C', 10, 0},    {"CZEST", 'N', 2, 0},   {"IL_ODB", 'N', 2, 0},
                {"DLUGOSC", 'C', 10, 0}, {"UWAGI", 'C', 50, 0},  {"OD_GR1", 'C', 10, 0}, {"OD_GR2", 'C', 10, 0},
                {"OD_GR3", 'C', 10, 0},  {"OD_GR4", 'C', 10, 0}, {"U_GR1", 'C', 1, 0},   {"U_GR2", 'C', 1, 0},
                {"U_GR3", 'C', 1, 0},    {"U_GR4", 'C', 1, 0},   {"G_Z1", 'C', 1, 0},    {"G_Z2", 'C', 1, 0},
                {"G_Z3", 'C', 1, 0},     {"G_Z4", 'C', 1, 0},    {"E1", 'N', 8, 1},      {"E2", 'N', 8, 1},
                {"E3", 'N', 8, 1},       {"E4", 'N', 8, 1},      {"NAD_EOT", 'N', 1, 0}});
    // The row count is in the file name, so tables of different sizes coexist: sections(1000)
    // writes ODCINKI_1000.DBF.
    return ensure(directory() + QStringLiteral("/ODCINKI_%1.DBF").arg(rows), layout, rows,
                  [](const data::DbfFile& f, QByteArray& r, int i) {
                      f.setValue(r, 0, QStringLiteral("Iz%1").arg(i));
                      f.setValue(r, 1, i % 2 ? QStringLiteral("21") : QStringLiteral("22"));
                      f.setValue(r, 2, kCodes[i % 9]);
                      f.setValue(r, 3, 1 + i % 3);
                      f.setValue(r, 4, QString::number(50 + i % 900));
                      f.setValue(r, 5, kRemarks[i % 4]);
                      for (int n = 0; n < 4; ++n) {
                          // At most one n of 0 to 3 meets (i + n) % 5 == 0, so rows with i % 5 ==
                          // 1 fill all four groups and all others fill three: for i = 3, group 2
                          // is skipped.
                          if ((i + n) % 5 == 0)
                              continue;
                          f.setValue(r, 6 + n, QStringLiteral("Iz%1").arg(i + n + 1));
                          f.setValue(r, 10 + n, QStringLiteral("<"));
                          f.setValue(r, 14 + n, QStringLiteral("ł"));
                          // The integer remainder is taken before the division, so values run from
                          // 510210.0 to 510309.9 in steps of 0.1.
                          f.setValue(r, 18 + n, 510210.0 + (i + n) % 1000 / 10.0);
                      }
                      // Rows with i % 4 == 0 leave the field null; the others get 5, 6 or 7.
                      f.setValue(r, 22, i % 4 ? QVariant(5 + i % 3) : QVariant());
                  });
}

QString BenchTables::modules(int rows)
{
    const auto layout =
        fields({{"SOT", 'N', 2, 0}, {"TYP", 'N', 10, 1}, {"R", 'C', 1, 0}, {"EOT", 'C', 3, 0}, {"UWAGI", 'C', 20, 0}});
    return ensure(directory() + QStringLiteral("/MER_%1.DBF").arg(rows), layout, rows,
                  [](const data::DbfFile& f, QByteArray& r, int i) {
                      f.setValue(r, 0, i % 2 ? 21 : 22);
                      // Values run from 100.0 to 299.5 in steps of 0.5.
                      f.setValue(r, 1, 100 + (i % 400) / 2.0);
                      f.setValue(r, 2, i % 3 ? QStringLiteral("N") : QStringLiteral("O"));
                      f.setValue(r, 3, QString::fromLatin1(kFamilies[i % 3]));
                      // Every fifth row, from row 0, has an empty remark.
                      f.setValue(r, 4, i % 5 ? QStringLiteral("moduł nr %1").arg(i) : QString());
                  });
}

QString BenchTables::frequencies(int rows)
{
    const auto layout = fields({{"EOT", 'C', 3, 0},
                                {"SOT", 'N', 2, 0},
                                {"NR", 'N', 2, 0},
                                {"C_OZN", 'N', 2, 0},
                                {"CZESTOTL", 'N', 8, 0},
                                {"KOLOR", 'C', 20, 0}});
    return ensure(directory() + QStringLiteral("/CZESTOTL_%1.DBF").arg(rows), layout, rows,
                  [](const data::DbfFile& f, QByteArray& r, int i) {
                      f.setValue(r, 0, QString::fromLatin1(kFamilies[i % 3]));
                      // In each run of nine rows the first five get 21 and the last four 22.
                      f.setValue(r, 1, i % 9 < 5 ? 21 : 22);
                      f.setValue(r, 2, i % 90);
                      f.setValue(r, 3, kCodes[i % 9]);
                      f.setValue(r, 4, double(kHertz[i % 9]));
                      // Only seven different colour texts occur, by i % 7.
                      f.setValue(r, 5, QStringLiteral("clŻółty%1").arg(i % 7));
                  });
}

void BenchTables::addFrequencyFields(data::DataSet& d)
{
    using data::FieldKind;
    d.addField(QStringLiteral("SOT"), FieldKind::SmallInt);
    d.addField(QStringLiteral("NR"), FieldKind::SmallInt);
    d.addField(QStringLiteral("C_OZN"), FieldKind::SmallInt);
    d.addField(QStringLiteral("CZESTOTL"), FieldKind::Float);
    d.addField(QStringLiteral("KOLOR"), FieldKind::Text, 20);
    // EOT is declared last here though the table has it first; the text widths 20 and 3 match the
    // table's.
    d.addField(QStringLiteral("EOT"), FieldKind::Text, 3);
}
