// A copy of the bundled station with one fault each, checked as
// obwodnik-check checks it: each fault gives exactly its finding.

#include "check/StationCheck.h"
#include "data/DbfFile.h"
#include "tests/check/StationFolder.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/TempDir.h"
#include "tests/texts/TextsTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <string_view>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using check::Finding;
using check_test::StationFolder;
using Severity = Finding::Severity;

// These names serve twice: s.path() builds a file's path from them, and the expected findings
// compare them with the file a finding names.
const QString ODCINKI = QStringLiteral("ODCINKI.DBF");
const QString CZESTOTL = QStringLiteral("CZESTOTL.DBF");
const QString MER = QStringLiteral("MER.DBF");

// The bundled station says so of its family "1": EOT-1 is not made, so
// its module row has no type. Every copy keeps that warning.
const Finding shippedWarning = Finding::warning(
    MER, 6, QStringLiteral("TYP"), QStringLiteral("typ modułu nie jest podany: wyszukiwarka EOT pokaże MER-0/…"));

// Runs the whole check on the folder and drops every finding equal to shippedWarning, because
// std::erase removes all equal elements. A warning that differs from it in any member compared by
// Finding's operator== stays and counts as an extra finding.
std::vector<Finding> faultFindings(const QString& dir)
{
    std::vector<Finding> found = check_test::checkFolder(dir);
    std::erase(found, shippedWarning);
    return found;
}

// Puts each finding's line() on its own indented line so a failed assertion prints the whole list.
// No findings give an empty string.
QString shown(const std::vector<Finding>& findings)
{
    QString text;
    for (const Finding& f : findings)
        text += QStringLiteral("\n  ") + f.line();
    return text;
}

// One row of the fault table. make breaks a fresh copy of the station, and the other members
// describe the single finding that copy must give. A record of 0 with an empty field is a finding
// about the file as a whole.
struct Fault {
    const char* name;
    std::function<void(const StationFolder&)> make;
    Severity severity;
    QString file;
    qint64 record;
    QString field;
    QString message; // the finding's message starts with it
};

// Builds a field-name-to-value map from Latin-1 names. A name given twice keeps its last value,
// because QMap::insert replaces.
QVariantMap row(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QVariantMap m;
    for (const auto& [k, v] : values)
        m.insert(QString::fromLatin1(k), v);
    return m;
}

// The number of the record whose field holds value, as StationFolder::recordOf finds it. The
// asterisk test below takes (record - 1) record lengths past the header, so records count from 1.
qint64 rec(const StationFolder& s, const QString& table, const char* field, const QVariant& value)
{
    return s.recordOf(table, QString::fromLatin1(field), value);
}

// Looks the section up by its current ODCINEK name on every call. After a call renames a section,
// later calls must use the new name.
void setSection(const StationFolder& s, const char* name, const char* field, const QVariant& value)
{
    s.set(ODCINKI, rec(s, ODCINKI, "ODCINEK", QString::fromLatin1(name)), QString::fromLatin1(field), value);
}

// A named pipe in the place of a file of the folder: opening it to read
// would wait for a writer that never comes.
void namedPipe(const StationFolder& s, const char* name)
{
    // Replaces the file with a FIFO of the same name. An ASSERT failure here returns only from
    // this helper; gtest records it, and the calling test goes on.
    const QString path = s.path(QString::fromLatin1(name));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(testing_support::makeNamedPipe(path));
}

// The file without its last `bytes`, as a copy cut short leaves it.
void cutShort(const StationFolder& s, const QString& name, qint64 bytes)
{
    // Example: the frequency fault below passes 36 - 10 + 1, so the file loses its last 27 bytes.
    const QString path = s.path(name);
    // The size is read before the resize, so bytes is counted from the file's current end.
    ASSERT_TRUE(QFile::resize(path, QFileInfo(path).size() - bytes));
}

// Built once, and the same reference is used by ValuesIn at instantiation and by the read-only
// index test, which finds an entry by its name. Names must therefore be unique, and gtest also
// needs them to be made only of letters, digits and underscores.
const std::vector<Fault>& faults()
{
    static const std::vector<Fault> all = {
        // The files and their indexes.
        {"SectionTableMissing",
         [](const StationFolder& s) { QFile::remove(s.path(ODCINKI)); },
         Severity::Error,
         ODCINKI,
         0,
         {},
         "program nie otworzy tej tabeli: Table does not exist."},
        {"ModuleColumnOfAnotherWidth",
         [](const StationFolder& s) {
             // Unlike ModuleTypeWithAFraction's layout, where R is C 1, this layout makes R two
             // wide. The table then fails to open on that field alone.
             s.relayout(MER, QStringLiteral("SOT N 2; TYP N 6; R C 2; EOT C 3; UWAGI C 20"));
         },
         Severity::Error,
         MER,
         0,
         {},
         "program nie otworzy tej tabeli: Field 'R' is not of the expected type"},
        {"FrequencyTableWithoutIndex",
         [](const StationFolder& s) { s.patch(CZESTOTL, 28, QByteArray(1, '\0')); },
         Severity::Error,
         CZESTOTL,
         0,
         {},
         "program nie otworzy tej tabeli: Table 'CZESTOTL.DBF' has no index for fields 'C_OZN'"},
        // Records lost at the end: the header's count and the file's records.
        {"SectionTableCutShort",
         [](const StationFolder& s) { cutShort(s, ODCINKI, 100); },
         Severity::Error,
         ODCINKI,
         0,
         {},
         "program nie otworzy tej tabeli: The table file is cut short: the header gives 23 records, the file holds "
         "22 and part of one."},
        {"FrequencyTableCutInsideItsLastRecord",
         [](const StationFolder& s) { cutShort(s, CZESTOTL, 36 - 10 + 1); },
         Severity::Error,
         CZESTOTL,
         0,
         {},
         "program nie otworzy tej tabeli: The table file is cut short: the header gives 14 records, the file holds "
         "13 and part of one."},
        // What is no file is said so, without waiting on it.
        {"ModuleTableIsANamedPipe",
         [](const StationFolder& s) { namedPipe(s, "MER.DBF"); },
         Severity::Error,
         MER,
         0,
         {},
         "program nie otworzy tej tabeli: Cannot open the table: it is a named pipe, not a file."},
        {"IndexIsANamedPipe",
         [](const StationFolder& s) { namedPipe(s, "CZESTOTL.MDX"); },
         Severity::Error,
         QStringLiteral("CZESTOTL.MDX"),
         0,
         {},
         "indeksu nie można odczytać: Cannot open the index: it is a named pipe, not a file."},
        {"IndexFileMissing",
         [](const StationFolder& s) { QFile::remove(s.path(QStringLiteral("CZESTOTL.MDX"))); },
         Severity::Error,
         QStringLiteral("CZESTOTL.MDX"),
         0,
         {},
         "indeksu nie można odczytać: Index does not exist."},
        // Two records change places behind the index's back: the rows are as
        // good as before, the index points at the wrong ones.
        {"IndexOutOfDate",
         [](const StationFolder& s) {
             // The file is read whole before either patch, so each record is written from the
             // original bytes, not from a half-swapped file.
             QFile f(s.path(CZESTOTL));
             ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             const QByteArray bytes = f.readAll();
             // The dBase header keeps its own length in bytes 8 and 9 and the record length in
             // bytes 10 and 11, both little-endian. Example: bytes 0x61 and 0x01 give 0x61 | 0x100
             // = 353.
             const int header = quint8(bytes[8]) | quint8(bytes[9]) << 8;
             const int length = quint8(bytes[10]) | quint8(bytes[11]) << 8;
             // Record 2's bytes go where record 1 starts, and record 1's bytes go at header +
             // length. The rows stay valid, but each index entry now points at the other row.
             s.patch(CZESTOTL, header, bytes.mid(header + length, length));
             s.patch(CZESTOTL, header + length, bytes.mid(header, length));
         },
         Severity::Error,
         QStringLiteral("CZESTOTL.MDX"),
         0,
         {},
         "indeks nie zgadza się z rekordami tabeli CZESTOTL.DBF"},

        // The section table.
        {"SectionNameTwice",
         [](const StationFolder& s) { s.appendCopy(ODCINKI, rec(s, ODCINKI, "ODCINEK", QStringLiteral("IT6"))); },
         Severity::Error, ODCINKI, 24, QStringLiteral("ODCINEK"), "nazwa „IT6” jest już w rekordzie 11"},
        {"SectionNameBlank",
         [](const StationFolder& s) {
             // ODCINEK is left out, so the new row, record 24 after the table's 23, has a blank
             // name. Every other field holds an ordinary value so that the blank name is the only
             // finding.
             s.append(ODCINKI,
                      row({{"SOT", QStringLiteral("21")},
                           {"CZEST", 15},
                           {"IL_ODB", 1},
                           {"DLUGOSC", QStringLiteral("100")},
                           {"NAD_EOT", 7}}));
         },
         Severity::Error, ODCINKI, 24, QStringLiteral("ODCINEK"), "nazwa odcinka jest pusta"},
        {"SotNotANumber", [](const StationFolder& s) { setSection(s, "ITA", "SOT", QStringLiteral("2l")); },
         Severity::Error, ODCINKI, 1, QStringLiteral("SOT"),
         "klasa SOT „2l” nie jest liczbą: przegląd odcinka kończy się komunikatem '2l' is not a valid integer value"},
        {"SotNeither21Nor22", [](const StationFolder& s) { setSection(s, "ITA", "SOT", QStringLiteral("23")); },
         Severity::Error, ODCINKI, 1, QStringLiteral("SOT"), "klasa SOT 23 nie jest ani 21, ani 22"},
        {"CodeNoneOfTheNine", [](const StationFolder& s) { setSection(s, "ITA", "CZEST", 33); }, Severity::Error,
         ODCINKI, 1, QStringLiteral("CZEST"),
         "kod częstotliwości 33 nie jest żadnym z kodów 15, 18, 21, 24, 28, 80, 10, 12, 14"},
        {"CodeOfTheOtherClass", [](const StationFolder& s) { setSection(s, "ITA", "CZEST", 80); }, Severity::Error,
         ODCINKI, 1, QStringLiteral("CZEST"), "kod 80 (8000 Hz) należy do klasy SOT 22, a odcinek ma klasę 21"},
        {"CodeBlank", [](const StationFolder& s) { setSection(s, "ITA", "CZEST", QVariant()); }, Severity::Error,
         ODCINKI, 1, QStringLiteral("CZEST"), "kod częstotliwości nie jest podany"},
        {"NoReceiver", [](const StationFolder& s) { setSection(s, "ITA", "IL_ODB", 0); }, Severity::Error, ODCINKI, 1,
         QStringLiteral("IL_ODB"), "liczba odbiorników 0"},
        {"ManyReceivers", [](const StationFolder& s) { setSection(s, "ITA", "IL_ODB", 7); }, Severity::Warning, ODCINKI,
         1, QStringLiteral("IL_ODB"), "liczba odbiorników 7 jest nietypowo duża"},
        {"LengthNotWholeMetres",
         [](const StationFolder& s) { setSection(s, "ITA", "DLUGOSC", QStringLiteral("12,5")); }, Severity::Error,
         ODCINKI, 1, QStringLiteral("DLUGOSC"), "długość „12,5” nie jest całkowitą liczbą metrów"},
        {"LengthZero", [](const StationFolder& s) { setSection(s, "ITA", "DLUGOSC", QStringLiteral("0")); },
         Severity::Error, ODCINKI, 1, QStringLiteral("DLUGOSC"), "długość 0 m nie jest dodatnia"},
        {"LengthMissing", [](const StationFolder& s) { setSection(s, "ITA", "DLUGOSC", QString()); }, Severity::Warning,
         ODCINKI, 1, QStringLiteral("DLUGOSC"), "długość nie jest podana"},
        {"LengthUnusual", [](const StationFolder& s) { setSection(s, "ITA", "DLUGOSC", QStringLiteral("3000")); },
         Severity::Warning, ODCINKI, 1, QStringLiteral("DLUGOSC"), "długość 3000 m jest nietypowo duża"},
        {"NeighbourUnknown", [](const StationFolder& s) { setSection(s, "ITA", "OD_GR2", QStringLiteral("Iz99")); },
         Severity::Error, ODCINKI, 1, QStringLiteral("OD_GR2"), "sąsiada „Iz99” nie ma wśród odcinków"},
        {"NeighbourNotMutual", [](const StationFolder& s) { setSection(s, "ITA", "OD_GR2", QStringLiteral("Iz3")); },
         Severity::Warning, ODCINKI, 1, QStringLiteral("OD_GR2"),
         "odcinek „Iz3” (rekord 5) nie wymienia „ITA” wśród swoich sąsiadów"},
        {"NeighbourTwice", [](const StationFolder& s) { setSection(s, "ITA", "OD_GR2", QStringLiteral("Iz1")); },
         Severity::Warning, ODCINKI, 1, QStringLiteral("OD_GR2"), "sąsiad „Iz1” jest wymieniony drugi raz"},
        {"TransmitterTypeWithoutModule", [](const StationFolder& s) { setSection(s, "ITA", "NAD_EOT", 8); },
         Severity::Warning, ODCINKI, 1, QStringLiteral("NAD_EOT"),
         "typ EOT nadajnika 8 przy klasie SOT 21 i wariancie 1 nie daje modułu MER"},
        // Renamed everywhere but on the plan.
        {"MarkerSectionMissing",
         [](const StationFolder& s) {
             // Renaming Iz7 alone would leave Iz6 and IT6 naming a section that is no longer
             // there, which gives neighbour findings as well. Pointing their fields at the new
             // name leaves only the plan's marker wrong.
             setSection(s, "Iz7", "ODCINEK", QStringLiteral("Iz7a"));
             setSection(s, "Iz6", "OD_GR3", QStringLiteral("Iz7a"));
             setSection(s, "IT6", "OD_GR1", QStringLiteral("Iz7a"));
         },
         Severity::Error, ODCINKI, 0, QStringLiteral("ODCINEK"),
         "znacznik odcinka „Iz7” na planie „Kzn 1” wskazuje odcinek, którego nie ma w tabeli: kliknięcie znacznika "
         "kończy się błędem"},
        {"SectionOfTwoMarkersMissing",
         [](const StationFolder& s) {
             // IT6 has markers on two plans, so the one rename gives a single finding naming both
             // plans. Iz7 and Iz10 get the new name for the same reason as above.
             setSection(s, "IT6", "ODCINEK", QStringLiteral("IT6a"));
             setSection(s, "Iz7", "OD_GR2", QStringLiteral("IT6a"));
             setSection(s, "Iz10", "OD_GR1", QStringLiteral("IT6a"));
         },
         Severity::Error, ODCINKI, 0, QStringLiteral("ODCINEK"),
         "znaczniki odcinka „IT6” na planie „Kzn 1” i na planie „Kzn” wskazują odcinek, którego nie ma w tabeli: "
         "kliknięcie każdego z nich kończy się błędem"},

        // The frequency table.
        {"FrequencyCodeNoneOfTheNine",
         [](const StationFolder& s) {
             // The table holds 14 records, so this row becomes record 15. Its only fault is the
             // code 33.
             s.append(CZESTOTL,
                      row({{"EOT", QStringLiteral("1")}, {"SOT", 21}, {"NR", 1}, {"C_OZN", 33}, {"CZESTOTL", 3300}}));
         },
         Severity::Error, CZESTOTL, 15, QStringLiteral("C_OZN"), "kod częstotliwości 33 nie jest żadnym z kodów"},
        {"FrequencyNotThatOfTheCode",
         [](const StationFolder& s) { s.set(CZESTOTL, 1, QStringLiteral("CZESTOTL"), 1600); }, Severity::Error,
         CZESTOTL, 1, QStringLiteral("CZESTOTL"), "częstotliwość 1600 Hz nie jest częstotliwością kodu 15 (1580 Hz)"},
        {"FrequencyRowOfTheOtherClass",
         [](const StationFolder& s) {
             // Code 15 with its own frequency, 1580 Hz, but under class 22. Only the class
             // disagrees with the code.
             s.append(CZESTOTL,
                      row({{"EOT", QStringLiteral("1")}, {"SOT", 22}, {"NR", 1}, {"C_OZN", 15}, {"CZESTOTL", 1580}}));
         },
         Severity::Error, CZESTOTL, 15, QStringLiteral("SOT"),
         "kod 15 (1580 Hz) należy do klasy SOT 21, a wiersz ma klasę 22"},
        {"FrequencyRowTwice", [](const StationFolder& s) { s.appendCopy(CZESTOTL, 3); }, Severity::Error, CZESTOTL, 15,
         QStringLiteral("C_OZN"), "rodzina „3-7”, klasa SOT 21 i kod 21 mają już wiersz w rekordzie 3"},
        {"VariantBlank",
         [](const StationFolder& s) {
             // NR is left out, so the variant is blank while family, class, code and frequency
             // form a valid row.
             s.append(CZESTOTL, row({{"EOT", QStringLiteral("1")}, {"SOT", 21}, {"C_OZN", 18}, {"CZESTOTL", 1860}}));
         },
         Severity::Error, CZESTOTL, 15, QStringLiteral("NR"), "numer wariantu nie jest podany"},
        {"FamilyUnknown",
         [](const StationFolder& s) {
             // A copy of record 1 with only EOT changed, so the unknown family is the one fault in
             // the new record 15.
             s.appendCopy(CZESTOTL, 1, row({{"EOT", QStringLiteral("3-8")}}));
         },
         Severity::Error, CZESTOTL, 15, QStringLiteral("EOT"), "rodzina EOT „3-8” nie jest żadną z „3-7”, „9”, „1”"},
        {"VariantRowMissing",
         [](const StationFolder& s) { s.remove(CZESTOTL, 14); },
         Severity::Error,
         CZESTOTL,
         0,
         {},
         "brak wiersza rodziny „9”, klasy SOT 21 i kodu 28 (2800 Hz): wyszukiwarka EOT pokaże wariant 0 (np. dla "
         "EOT-9280)"},

        // The module table.
        {"ModuleRowMissing",
         [](const StationFolder& s) { s.remove(MER, 2); },
         Severity::Error,
         MER,
         0,
         {},
         "brak wiersza klasy SOT 22, roli N (nadajnik), rodziny „3-7”: wyszukiwarka EOT pokaże MER-0/… (np. dla "
         "EOT-6800)"},
        {"ModuleTypeWithAFraction",
         [](const StationFolder& s) {
             // TYP becomes a numeric field eight wide with one decimal place so that it can hold a
             // fraction at all. R goes back to one character, so the relayout itself gives no
             // finding.
             s.relayout(MER, QStringLiteral("SOT N 2; TYP N 8 1; R C 1; EOT C 3; UWAGI C 20"));
             // Record 1 gets a type with a fraction. The expected message shows it with a comma as
             // the decimal sign.
             s.set(MER, 1, QStringLiteral("TYP"), 111702.5);
         },
         Severity::Error, MER, 1, QStringLiteral("TYP"), "typ modułu 111702,5 nie jest liczbą całkowitą"},
        {"ModuleRoleUnknown",
         [](const StationFolder& s) {
             // MER has six records, so every appended copy here is record 7. Each keeps record 1's
             // fields but one.
             s.appendCopy(MER, 1, row({{"R", QStringLiteral("X")}}));
         },
         Severity::Error, MER, 7, QStringLiteral("R"), "rola „X” nie jest ani N (nadajnik), ani O (odbiornik)"},
        {"ModuleClassUnknown",
         [](const StationFolder& s) {
             // Same record-7 copy of record 1, with only the class changed to one that is neither
             // 21 nor 22.
             s.appendCopy(MER, 1, row({{"SOT", 23}}));
         },
         Severity::Error, MER, 7, QStringLiteral("SOT"), "klasa SOT 23 nie jest ani 21, ani 22"},
        {"ModuleRowTwiceWithAnotherType",
         [](const StationFolder& s) {
             // Same class, role and family as record 1, but another type. The finding is placed on
             // EOT, the last of the three fields that match.
             s.appendCopy(MER, 1, row({{"TYP", 111999}}));
         },
         Severity::Error, MER, 7, QStringLiteral("EOT"),
         "klasa SOT 21, rola N (nadajnik) i rodzina „3-7” mają już wiersz w rekordzie 1 z innym typem"},
        {"ModuleRowTwiceWithTheSameType", [](const StationFolder& s) { s.appendCopy(MER, 1); }, Severity::Warning, MER,
         7, QStringLiteral("EOT"),
         "klasa SOT 21, rola N (nadajnik) i rodzina „3-7” mają już wiersz w rekordzie 1 z tym samym typem"},

        // Pictures and pages.
        {"PlanPictureMissing",
         [](const StationFolder& s) { QFile::remove(s.path(QStringLiteral("kzn.bmp"))); },
         Severity::Error,
         QStringLiteral("kzn.bmp"),
         0,
         {},
         "planu „Kzn” nie można wczytać, plan pokaże znaczniki bez obrazu: Cannot open file kzn.bmp"},
        {"PlanPictureCutShort",
         [](const StationFolder& s) { QFile::resize(s.path(QStringLiteral("kzn1.bmp")), 2000); },
         Severity::Error,
         QStringLiteral("kzn1.bmp"),
         0,
         {},
         "planu „Kzn 1” nie można wczytać"},
        {"PageMissing",
         [](const StationFolder& s) { QFile::remove(s.path(QStringLiteral("U3.txt"))); },
         Severity::Error,
         QStringLiteral("U3.txt"),
         0,
         {},
         "strony nie ma: okno „Opis urządzeń” na karcie „3” pokaże pusto"},
        {"ContentsPageMissing",
         [](const StationFolder& s) { QFile::remove(s.path(QStringLiteral("Tspis.Txt"))); },
         Severity::Error,
         QStringLiteral("Tspis.Txt"),
         0,
         {},
         "strony nie ma: okno „Dane techniczne urządzeń” na karcie „Spis” pokaże pusto"},
        {"PlanPictureIsANamedPipe",
         [](const StationFolder& s) { namedPipe(s, "kzn.bmp"); },
         Severity::Error,
         QStringLiteral("kzn.bmp"),
         0,
         {},
         "planu „Kzn” nie można wczytać, plan pokaże znaczniki bez obrazu: Cannot open file kzn.bmp: it is a named "
         "pipe, not a file"},
        {"PageIsANamedPipe",
         [](const StationFolder& s) { namedPipe(s, "U3.txt"); },
         Severity::Error,
         QStringLiteral("U3.txt"),
         0,
         {},
         "strony nie można odczytać: Cannot open file U3.txt: it is a named pipe, not a file"},
        {"PageIsAFolder",
         [](const StationFolder& s) {
             // The page is removed and a folder takes a name that differs from it only in letter
             // case. The expected finding still names the page as Dte20.txt.
             QFile::remove(s.path(QStringLiteral("Dte20.txt")));
             QDir(s.dir()).mkdir(QStringLiteral("dte20.TXT"));
         },
         Severity::Error,
         QStringLiteral("Dte20.txt"),
         0,
         {},
         "strony nie ma"},
    };
    // Returned by reference, so the test table and the index test share one instance.
    return all;
}

// Each Fault from faults() becomes one test case of this suite.
class BrokenStation : public ::testing::TestWithParam<Fault> { };

TEST_P(BrokenStation, GivesExactlyItsFinding)
{
    // Every case copies the station into its own temporary folder, so each fault is checked alone,
    // on top of an untouched station.
    const Fault& fault = GetParam();
    testing_support::TempDir dir;
    const StationFolder station(dir.path());
    fault.make(station);
    const std::vector<Finding> found = faultFindings(dir.path());
    // The size is asserted before front() is used, so an empty result stops the test there instead
    // of reading an element that is not there.
    ASSERT_EQ(found.size(), 1u) << shown(found).toStdString();
    const Finding& f = found.front();
    EXPECT_EQ(f.severity, fault.severity) << f.line().toStdString();
    EXPECT_EQ(f.file, fault.file);
    EXPECT_EQ(f.record, fault.record);
    EXPECT_EQ(f.field, fault.field);
    // Only the start of the message is compared, so text the check adds after the expected prefix
    // can vary.
    EXPECT_TRUE(f.message.startsWith(fault.message)) << f.message.toStdString();
}

// The Fault's own name becomes the test name, e.g.
// OneFaultEach/BrokenStation.GivesExactlyItsFinding/SotNotANumber.
INSTANTIATE_TEST_SUITE_P(OneFaultEach, BrokenStation, ::testing::ValuesIn(faults()),
                         [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

// shapelib writes a missing number as asterisks, dBase one too wide for its
// field: blank, as every reader has it, with a warning of its own before
// what the blank value itself gives.
TEST(ShippedStation, NumberOfAsterisksIsAWarningNamingFieldRecordAndFile)
{
    // The copy is checked without faultFindings' fault table, by patching bytes directly.
    testing_support::TempDir dir;
    const StationFolder station(dir.path());
    const qint64 record = rec(station, ODCINKI, "ODCINEK", QStringLiteral("ITA"));
    qint64 offset = 0;
    {
        // The table is opened inside a block so that it is closed again before patch writes to the
        // same file.
        const auto file = data::DbfFile::open(station.path(ODCINKI), testing_support::platformFiles());
        const data::DbfField& czest = file->fields()[size_t(file->fieldIndex(QStringLiteral("CZEST")))];
        // The byte offset of CZEST in that record. For ITA, record 1, this is headerLength + 0 *
        // recordLength + czest.offset.
        offset = file->headerLength() + (record - 1) * file->recordLength() + czest.offset;
    }
    // Writes the two asterisks at the start of the field. Anything after them in the field is left
    // as it was.
    station.patch(ODCINKI, offset, "**");
    const std::vector<Finding> found = faultFindings(dir.path());
    // Exactly two findings: the asterisk warning and the error the blank value gives, on the same
    // record.
    ASSERT_EQ(found.size(), 2u) << shown(found).toStdString();
    EXPECT_EQ(found[0],
              Finding::warning(ODCINKI, record, QStringLiteral("CZEST"),
                               QStringLiteral("same gwiazdki zamiast liczby („**”): tak shapelib zapisuje brak "
                                              "wartości, a dBase liczbę za szeroką dla pola; program czyta pole jako "
                                              "puste")));
    // Compares the rendered line, so this also fixes its form: severity word, file, "rekord",
    // number, "pole", field, then the message.
    EXPECT_EQ(found[1].line(),
              QStringLiteral("BŁĄD ODCINKI.DBF rekord 1 pole CZEST: kod częstotliwości nie jest podany"));
}

TEST(ShippedStation, HasNoErrorOnlyTheNoteOnFamily1)
{
    testing_support::TempDir dir;
    const StationFolder station(dir.path());
    // Runs the plain checkFolder, not faultFindings, so the shipped warning must appear exactly
    // once and nothing else at all.
    EXPECT_EQ(check_test::checkFolder(dir.path()), std::vector<Finding>{shippedWarning});
}

// Faults in every kind of file at once: the report goes file by file, the
// tables as the program opens them with the index after its table, and in
// each file what concerns it whole first, then record by record; the
// checks' own order does not show.
TEST(ShippedStation, FindingsComeInTheOrderOfTheirFilesAndRecords)
{
    testing_support::TempDir dir;
    const StationFolder station(dir.path());
    // MER gets record 7 with an unknown role.
    station.appendCopy(MER, 1, row({{"R", QStringLiteral("X")}}));
    // CZESTOTL record 2 gets a frequency that is not its code's.
    station.set(CZESTOTL, 2, QStringLiteral("CZESTOTL"), 1600);
    // The index, a page and a plan picture are removed, so each gives a finding about its file as
    // a whole.
    QFile::remove(station.path(QStringLiteral("CZESTOTL.MDX")));
    QFile::remove(station.path(QStringLiteral("U3.txt")));
    QFile::remove(station.path(QStringLiteral("kzn.bmp")));
    // Iz16's record number is taken before any rename, and it stays valid because renames change
    // fields, not the order of records.
    const qint64 late = rec(station, ODCINKI, "ODCINEK", QStringLiteral("Iz16"));
    setSection(station, "Iz16", "IL_ODB", 0);
    setSection(station, "ITA", "DLUGOSC", QStringLiteral("0"));
    setSection(station, "ITA", "IL_ODB", 0);
    // Also gives findings on the records that named IT6 as a neighbour, which the ordering checks
    // below rely on.
    setSection(station, "IT6", "ODCINEK", QStringLiteral("IT6a")); // its markers and neighbours lose it

    // The plain checkFolder keeps the shipped warning, so MER reports it next to its record-7
    // finding.
    const std::vector<Finding> found = check_test::checkFolder(dir.path());
    // Collapses runs of the same file into one entry. A file whose findings came in two separate
    // runs would appear twice and fail the comparison.
    QStringList files;
    for (const Finding& f : found) {
        if (files.isEmpty() || files.last() != f.file)
            files << f.file;
    }
    EXPECT_EQ(files,
              (QStringList{ODCINKI, CZESTOTL, QStringLiteral("CZESTOTL.MDX"), MER, QStringLiteral("kzn.bmp"),
                           QStringLiteral("U3.txt")}))
        << shown(found).toStdString();
    // Within each file, record numbers may repeat but must never go down.
    for (size_t i = 1; i < found.size(); ++i) {
        if (found[i].file == found[i - 1].file) {
            EXPECT_LE(found[i - 1].record, found[i].record) << shown(found).toStdString();
        }
    }
    // At least four findings are needed before found[0] to found[2] are indexed, and before the
    // late record is looked up.
    ASSERT_GE(found.size(), 4u);
    // The table as a whole first; then ITA's two faults, in the order of
    // its fields; the late record after the neighbours that lost IT6.
    EXPECT_EQ(found[0].record, 0);
    EXPECT_TRUE(found[0].message.startsWith(QStringLiteral("znaczniki odcinka „IT6”"))) << shown(found).toStdString();
    EXPECT_EQ(found[1].record, 1);
    EXPECT_EQ(found[1].field, QStringLiteral("IL_ODB"));
    EXPECT_EQ(found[2].record, 1);
    EXPECT_EQ(found[2].field, QStringLiteral("DLUGOSC"));
    // find_if gives the first finding on Iz16, and the next one must already be in CZESTOTL. Iz16
    // therefore has exactly one finding, and it is the last of ODCINKI, after the neighbour
    // findings on lower records.
    const auto lateFinding = std::find_if(found.begin(), found.end(),
                                          [&](const Finding& f) { return f.file == ODCINKI && f.record == late; });
    ASSERT_NE(lateFinding, found.end());
    EXPECT_EQ((lateFinding + 1)->file, CZESTOTL) << shown(found).toStdString();
}

TEST(FileOrder, KnownFilesFirstThenTheRestAsTheyCameWholeFileBeforeRecords)
{
    // The messages number the findings in their input order so that the result can be read as a
    // permutation.
    std::vector<Finding> findings = {
        Finding::error(QStringLiteral("b.txt"), 0, {}, QStringLiteral("1")),
        Finding::error(QStringLiteral("mer.dbf"), 3, {}, QStringLiteral("2")),
        Finding::warning(QStringLiteral("a.txt"), 0, {}, QStringLiteral("3")),
        Finding::error(QStringLiteral("ODCINKI.DBF"), 9, {}, QStringLiteral("4")),
        Finding::error(QStringLiteral("MER.DBF"), 0, {}, QStringLiteral("5")),
        Finding::error(QStringLiteral("ODCINKI.DBF"), 2, {}, QStringLiteral("6")),
        Finding::warning(QStringLiteral("ODCINKI.DBF"), 2, {}, QStringLiteral("7")),
        Finding::error(QStringLiteral("b.txt"), 0, {}, QStringLiteral("8")),
    };
    // Known files come first, in the given order: ODCINKI records 2, 2, 9 give 6, 7, 4. "mer.dbf"
    // is grouped with MER.DBF, whose whole-file 5 goes before record 3's 2. The other files follow
    // in the order they first came: b.txt's 1 and 8, then a.txt's 3. The error 6 and the warning 7
    // on the same record keep their input order.
    check::StationCheck::inFileOrder(findings, {ODCINKI, MER});
    QStringList order;
    for (const Finding& f : findings)
        order << f.message;
    EXPECT_EQ(order,
              (QStringList{QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("4"), QStringLiteral("5"),
                           QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("3")}));
}

// The program mends a stale index when it opens the table for writing; the
// check, which only reads, reports it and leaves every byte as it was.
TEST(ShippedStation, CheckWritesNothingNotEvenAnIndexItFindsStale)
{
    testing_support::TempDir dir;
    const StationFolder station(dir.path());
    const auto& all = faults();
    // Dereferenced without an end() check, so the table must keep an entry named IndexOutOfDate.
    const auto& stale = *std::find_if(all.begin(), all.end(),
                                      [](const Fault& f) { return std::string_view(f.name) == "IndexOutOfDate"; });
    // Only the fault is made here; the snapshot taken after it is the baseline the two checks must
    // leave unchanged.
    stale.make(station);
    const auto before = station.snapshot();
    const std::vector<Finding> first = faultFindings(dir.path());
    // A second run must find the same stale index. This would not be so if the first run had
    // rewritten it.
    const std::vector<Finding> second = faultFindings(dir.path());
    EXPECT_EQ(station.snapshot(), before);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.size(), 1u) << shown(first).toStdString();
}

TEST(ShippedStation, PageThatCannotBeReadGivesTheViewersMessage)
{
    testing_support::TempDir dir;
    const StationFolder station(dir.path());
    // Only the owner's write bit stays, so the page cannot be opened for reading.
    ASSERT_TRUE(QFile::setPermissions(station.path(QStringLiteral("Dte5.txt")), QFileDevice::WriteOwner));
    // The check below runs while asAUser exists.
    const texts_testing::WithoutFileOverride asAUser;
    const std::vector<Finding> found = faultFindings(dir.path());
    ASSERT_EQ(found.size(), 1u) << shown(found).toStdString();
    EXPECT_EQ(found.front(),
              Finding::error(QStringLiteral("Dte5.txt"), 0, QString(),
                             QStringLiteral("strony nie można odczytać: File access denied")));
}

} // namespace

namespace {

// A station on a share the maintainer may only read: the same report, and
// an index that cannot be written is no finding of its own.
TEST(ShippedStation, ReadOnlyFolderGivesTheSameReport)
{
    // Each file is first set readable for owner and group only. The folder is then set to owner
    // read and search, so no file in it can be created, renamed or removed.
    testing_support::TempDir dir;
    const StationFolder station(dir.path());
    // These ASSERTs return before the folder loses its write bit, so a failure here never leaves
    // the folder locked.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::setPermissions(station.path(name), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        // The scope ends before the permissions are restored.
        const texts_testing::WithoutFileOverride asAUser;
        // An EXPECT, not an ASSERT, so a failure here still reaches the restore below.
        EXPECT_EQ(check_test::checkFolder(dir.path()), std::vector<Finding>{shippedWarning});
    }
    // The owner gets write access back so that TempDir can remove the folder's entries when it is
    // destroyed. Removing a directory entry needs write permission on the directory.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
