// The check over a station's own plan tables: the shipped station with its
// built-in layout written into PLANY.DBF and ZNACZNIK.DBF, then one fault each.

#include "check/StationCheck.h"
#include "plan/PlanLayout.h"
#include "tests/check/StationFolder.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

using check::Finding;

// Each field is "NAME type width", separated by semicolons. The column order must match the order
// in which ofBuiltIn pushes values, since rows are positional.
const char* const planRowsLayout = "NR N 2; NAZWA C 20; PLIK C 40; X N 5; Y N 5; KOLOR N 10";
const char* const markerRowsLayout = "PLAN N 2; ODCINEK C 10; X N 5; Y N 5";

// The rows of PLANY.DBF and ZNACZNIK.DBF held in memory, so that a fault can edit them before they
// are written.
struct OwnPlanTables {
    std::vector<QVariantList> plans;
    std::vector<QVariantList> markers;

    // One plan row per built-in plan (number, caption, file, x, y, colour) and one marker row per
    // marker (plan number, section, x, y). This way the clean case matches exactly what the
    // program would show without the tables.
    static OwnPlanTables ofBuiltIn()
    {
        OwnPlanTables t;
        const plan::PlanLayout layout = plan::PlanLayout::builtIn();
        for (const auto& p : layout.plans)
            t.plans.push_back({p.number, p.caption, p.file, p.at.x(), p.at.y(), double(p.colour)});
        for (const auto& m : layout.markers)
            t.markers.push_back({m.plan, m.section, m.at.x(), m.at.y()});
        return t;
    }
    void write(const QString& dir) const
    {
        // Writing replaces both tables in the folder with the rows as they now stand.
        testing_support::writeTable(dir + QStringLiteral("/PLANY.DBF"), QString::fromLatin1(planRowsLayout), plans);
        testing_support::writeTable(dir + QStringLiteral("/ZNACZNIK.DBF"), QString::fromLatin1(markerRowsLayout),
                                    markers);
    }
};

// Drops the MER.DBF findings, so the shipped station's MER.DBF warning does not appear in every
// expectation. Findings from all other files stay.
std::vector<Finding> planFindings(const QString& dir)
{
    std::vector<Finding> found = check_test::checkFolder(dir);
    std::erase_if(found, [](const Finding& f) { return f.file == QStringLiteral("MER.DBF"); });
    return found;
}

// One indented line per finding, shown in the failure message.
QString listed(const std::vector<Finding>& findings)
{
    QString text;
    for (const Finding& f : findings)
        text += QStringLiteral("\n  ") + f.line();
    return text;
}

TEST(PlanTables, TheBuiltInLayoutInTheTablesChecksClean)
{
    testing_support::TempDir dir;
    const check_test::StationFolder station(dir.path());
    OwnPlanTables::ofBuiltIn().write(dir.path());
    // planFindings runs again only to build the message when the list is not empty.
    EXPECT_TRUE(planFindings(dir.path()).empty()) << listed(planFindings(dir.path())).toStdString();
}

// name becomes the test-name suffix. make edits the tables and may use the station. lines are the
// expected findings in order.
struct PlanFault {
    const char* name;
    std::function<void(OwnPlanTables&, const check_test::StationFolder&)> make;
    std::vector<QString> lines; // Finding::line() of each finding, in order
};

class PlanTableFault : public ::testing::TestWithParam<PlanFault> { };

TEST_P(PlanTableFault, GivesItsFindings)
{
    testing_support::TempDir dir;
    const check_test::StationFolder station(dir.path());
    OwnPlanTables tables = OwnPlanTables::ofBuiltIn();
    // The fault is applied before write, so the check reads the faulty files.
    GetParam().make(tables, station);
    tables.write(dir.path());
    std::vector<QString> lines;
    for (const Finding& f : planFindings(dir.path()))
        lines.push_back(f.line());
    EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    OneFaultEach, PlanTableFault,
    ::testing::Values(
        PlanFault{
            "PictureUnreadable",
            [](OwnPlanTables& t, const check_test::StationFolder&) { t.plans[1][2] = QStringLiteral("brak.png"); },
            {QStringLiteral("BŁĄD PLANY.DBF rekord 2 pole PLIK: obrazu planu „Kzn” nie można wczytać, plan "
                            "pokaże znaczniki bez obrazu: Cannot open file brak.png")}},
        PlanFault{"MarkerOutsideItsPicture",
                  [](OwnPlanTables& t, const check_test::StationFolder&) { t.markers[0][2] = 1190; },
                  {QStringLiteral("BŁĄD ZNACZNIK.DBF pole X: znacznik odcinka „ITA” na planie „Kzn 1” (1190, 311) "
                                  "wychodzi poza obraz planu")}},
        PlanFault{"SectionNotInTheTable",
                  [](OwnPlanTables& t, const check_test::StationFolder&) {
                      // The expected text names plan number 2 „Kzn”.
                      t.markers.push_back({2, QStringLiteral("Iz99"), 300, 300});
                  },
                  {QStringLiteral("BŁĄD ZNACZNIK.DBF pole ODCINEK: znacznik odcinka „Iz99” na planie „Kzn” (300, 300): "
                                  "odcinka nie ma w tabeli ODCINKI.DBF, kliknięcie kończy się błędem")}},
        PlanFault{"TwoMarkersOfOneSectionOnOnePlan",
                  [](OwnPlanTables& t, const check_test::StationFolder&) {
                      // A second Iz1 marker on plan 1, which the expected text names „Kzn 1”.
                      t.markers.push_back({1, QStringLiteral("Iz1"), 500, 300});
                  },
                  {QStringLiteral("BŁĄD ZNACZNIK.DBF pole ODCINEK: odcinek „Iz1” ma na planie „Kzn 1” więcej niż "
                                  "jeden znacznik")}},
        PlanFault{"SectionOnNoPlan",
                  [](OwnPlanTables& t, const check_test::StationFolder&) {
                      // Removing every Iz7 marker leaves section Iz7 on no plan, which is only a
                      // warning against its ODCINKI.DBF record.
                      std::erase_if(t.markers, [](const QVariantList& m) { return m[1] == QStringLiteral("Iz7"); });
                  },
                  {QStringLiteral("UWAGA ODCINKI.DBF rekord 12 pole ODCINEK: odcinek „Iz7” nie ma znacznika na żadnym "
                                  "planie")}},
        PlanFault{"RowTheProgramCannotUse",
                  [](OwnPlanTables& t, const check_test::StationFolder&) { t.markers[3][0] = 5; },
                  // the row left out, its section stands on no plan; the section table comes
                  // first, as the program opens it first
                  {QStringLiteral("UWAGA ODCINKI.DBF rekord 4 pole ODCINEK: odcinek „Iz2” nie ma znacznika na żadnym "
                                  "planie"),
                   QStringLiteral("BŁĄD ZNACZNIK.DBF rekord 4: program pokaże przy starcie: ZNACZNIK.DBF, wiersz 4: "
                                  "nie ma planu numer 5")}}),
    [](const ::testing::TestParamInfo<PlanFault>& info) { return std::string(info.param.name); });

} // namespace
