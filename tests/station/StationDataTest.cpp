/*
 * Checks the section table ODCINKI.DBF for consistency with itself, with the frequency table, with
 * the finder's code rules and with the two plan sources. sections() reads each row into a Section
 * keyed by name, collecting up to four neighbour and EOT pairs. The tests then check several
 * things against that map. The sections must be exactly the plan markers. Neighbourhood must be
 * mutual, between sections of different codes. Each EOT number must compose as the finder would.
 * The module rules must be covered. Neighbours must be exactly the sections that meet at plan
 * joints.
 */
#include "eot/FinderState.h"
#include "eot/FrequencyChoice.h"
#include "sections/ModuleRules.h"
#include "tests/station/StationCopy.h"

#include <QSet>

#include <gtest/gtest.h>

#include <map>

namespace {

using testing_support::StationCopy;

// One ODCINKI.DBF row. neighbours and eots are parallel lists: eots[i] is the E value that stands
// beside neighbours[i].
struct Section {
    QString name;
    int sot = 0;
    int czest = 0;
    int nadEot = 0;
    QStringList neighbours;
    QList<double> eots;
};

std::map<QString, Section> sections()
{
    std::map<QString, Section> out;
    for (const QVariantMap& row : StationCopy::rows(QStringLiteral("ODCINKI.DBF"))) {
        Section s;
        s.name = row.value(QStringLiteral("ODCINEK")).toString();
        // SOT is converted through its text. A value that is not a number becomes 0, which the
        // check that SOT is 21 or 22 then rejects.
        s.sot = row.value(QStringLiteral("SOT")).toString().toInt();
        s.czest = row.value(QStringLiteral("CZEST")).toInt();
        s.nadEot = row.value(QStringLiteral("NAD_EOT")).toInt();
        for (int i = 1; i <= 4; ++i) {
            const QString n = row.value(QStringLiteral("OD_GR%1").arg(i)).toString();
            // An empty OD_GRi slot is skipped together with its E value, so a gap never puts the
            // later pairs out of step.
            if (n.isEmpty())
                continue;
            s.neighbours << n;
            s.eots << row.value(QStringLiteral("E%1").arg(i)).toDouble();
        }
        // A repeated section name overwrites the earlier entry, so the map would shrink and fail
        // the size check against the markers.
        out[s.name] = s;
    }
    return out;
}

// The variant the review window's detail link finds: the first frequency row
// of the code in record order (the index keeps equal keys in record order).
int reviewVariant(int code)
{
    for (const QVariantMap& row : StationCopy::rows(QStringLiteral("CZESTOTL.DBF"))) {
        if (row.value(QStringLiteral("C_OZN")).toInt() == code)
            return row.value(QStringLiteral("NR")).toInt();
    }
    // Returns 0 when no frequency row carries the code.
    return 0;
}

QString code(int c)
{
    // Two-digit, zero-padded code text, the form indexOfCode takes: for example 7 becomes "07" and
    // 15 stays "15".
    return QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
}

TEST(StationData, TheSectionTableHoldsEverySectionAMarkerNames)
{
    const QStringList markers = {"ITA", "ITB", "Iz1",  "Iz2",  "Iz3",  "IT1",  "IT2",   "IT4",
                                 "Iz5", "Iz6", "IT6",  "Iz7",  "Iz10", "Iz11", "Iz101", "Iz102",
                                 "ITS", "ITR", "Iz16", "Iz14", "IT1a", "Iz12", "Iz13"};
    const auto all = sections();
    for (const QString& m : markers)
        EXPECT_TRUE(all.count(m)) << m.toStdString();
    // The loop proves that each marker is in the table, and the equal size proves that the table
    // holds nothing more.
    EXPECT_EQ(all.size(), size_t(markers.size()));
}

TEST(StationData, NeighboursExistBorderBackAndRunOnOtherFrequencies)
{
    const auto all = sections();
    for (const auto& [name, s] : all) {
        EXPECT_TRUE(s.sot == 21 || s.sot == 22) << name.toStdString();
        ASSERT_TRUE(eot::colorOfCode(s.czest).has_value()) << name.toStdString() << ": code " << s.czest;
        // A section's SOT must equal the class the finder gives to the index of its code.
        EXPECT_EQ(eot::sotClassOfIndex(eot::indexOfCode(code(s.czest))), s.sot) << name.toStdString();
        EXPECT_FALSE(s.neighbours.isEmpty()) << name.toStdString();
        for (const QString& n : s.neighbours) {
            ASSERT_TRUE(all.count(n)) << name.toStdString() << " borders on a missing " << n.toStdString();
            EXPECT_TRUE(all.at(n).neighbours.contains(name))
                << n.toStdString() << " does not border on " << name.toStdString();
            // Sections that border each other must never share a code.
            EXPECT_NE(all.at(n).czest, s.czest) << name.toStdString() << " and " << n.toStdString();
        }
    }
}

// Beside each neighbour stands the number of the device that feeds it, as
// the finder would compose it: its type is the neighbour's NAD_EOT, its
// transmitter code the neighbour's, and an EOT-5's receiver is that of a
// section next to the neighbour.
TEST(StationData, TheEotBesideANeighbourIsTheDeviceFeedingIt)
{
    const auto all = sections();
    for (const auto& [name, s] : all) {
        for (qsizetype i = 0; i < s.neighbours.size(); ++i) {
            const Section& n = all.at(s.neighbours.at(i));
            // The E value is read as a double and cut to an integer before it is formatted, so
            // 7150.0 becomes "7150".
            const QString device = QString::number(qint64(s.eots.at(i)));
            const std::string what =
                name.toStdString() + " beside " + n.name.toStdString() + ": " + device.toStdString();
            eot::FinderState f;
            f.transmitterIndex = eot::indexOfCode(code(n.czest));
            f.transmitterCode = code(n.czest);
            // Only NAD_EOT 9 selects family "9". Every other value is treated as family "3-7".
            f.family = n.nadEot == 9 ? QStringLiteral("9") : QStringLiteral("3-7");
            if (n.nadEot == 5) {
                // For an EOT-5 the receiver code is the two characters at positions 3 and 4 of the
                // device number. For example, "52015" gives "15".
                const QString receiver = device.mid(3, 2);
                f.receiver1Index = eot::indexOfCode(receiver);
                f.receiver1Code = receiver;
                // The receiver taken from the number must be the code of some section that borders
                // the neighbour.
                const bool besideIt = std::any_of(n.neighbours.begin(), n.neighbours.end(),
                                                  [&](const QString& m) { return code(all.at(m).czest) == receiver; });
                EXPECT_TRUE(besideIt) << what << ": no neighbour receives " << receiver.toStdString();
            }
            // The full device number must equal what the finder composes from these settings.
            EXPECT_EQ(eot::composeDesignation(f), QStringLiteral("EOT-") + device) << what;
        }
    }
}

// Every rule of the review window's transmitter table that names a module
// is met by some section: 11702 and 11701 variants, and all five 11710 ones.
TEST(StationData, TransmitterTypesCoverEveryRuleThatNamesAModule)
{
    QSet<QString> shown;
    QSet<int> nine;
    for (const auto& [name, s] : sections()) {
        // NR of the first frequency row carrying the section's code, or 0 when no row carries it.
        const int nr = reviewVariant(s.czest);
        const QString module = sections::transmitterModule(s.nadEot, s.sot, nr);
        EXPECT_FALSE(module.isEmpty()) << name.toStdString();
        // The first ten characters keep the type prefix, for example "MER 11702/", and drop the
        // variant number.
        shown.insert(module.left(10));
        if (s.nadEot == 9)
            nine.insert(nr);
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("MER 11702/")));
    EXPECT_TRUE(shown.contains(QStringLiteral("MER 11701/")));
    EXPECT_TRUE(shown.contains(QStringLiteral("MER 11710/")));
    // Together, the sections whose NAD_EOT is 9 must use variants 1 to 5, no more and no fewer.
    EXPECT_EQ(nine, (QSet<int>{1, 2, 3, 4, 5}));
}

TEST(StationData, EveryPlanMarkerSectionIsDrawnAndEveryDrawnSectionIsInTheTable)
{
    const auto all = sections();
    QStringList drawn;
    for (const char* plan : {"kzn1", "kzn"}) {
        const QStringList names = StationCopy::plan(QString::fromLatin1(plan)).sections();
        for (const QString& n : names) {
            EXPECT_TRUE(all.count(n)) << plan << " draws " << n.toStdString();
            drawn << n;
        }
    }
    for (const auto& [name, s] : all)
        EXPECT_TRUE(drawn.contains(name)) << name.toStdString();
}

// The neighbours in the table are the sections that meet at an insulated
// joint on a plan, no more and no fewer.
TEST(StationData, NeighboursAreTheSectionsMeetingAtJointsOnThePlans)
{
    QSet<QPair<QString, QString>> joined;
    for (const char* plan : {"kzn1", "kzn"}) {
        const station::PlanScript script = StationCopy::plan(QString::fromLatin1(plan));
        // The loop reads joints[j] beside meetings[j], so the two lists are taken to run in step.
        const std::vector<QStringList> meetings = script.sectionsAtJoints();
        for (size_t j = 0; j < meetings.size(); ++j) {
            const QStringList& m = meetings[j];
            const QPoint at = script.joints[j];
            // Each joint must divide exactly two sides. Otherwise the pairing below has no
            // meaning, so the test stops.
            ASSERT_EQ(m.size(), 2) << plan << " joint " << at.x() << "," << at.y() << ": "
                                   << m.join(QLatin1Char(' ')).toStdString();
            if (m.contains(QStringLiteral("-")))
                continue; // the end of a track circuit towards rails without one
            joined.insert({m[0], m[1]});
            // Both orders are inserted because the listed pairs are directed, one for each side of
            // a neighbourhood.
            joined.insert({m[1], m[0]});
        }
    }
    QSet<QPair<QString, QString>> listed;
    for (const auto& [name, s] : sections()) {
        for (const QString& n : s.neighbours)
            listed.insert({name, n});
    }
    for (const auto& pair : listed)
        EXPECT_TRUE(joined.contains(pair))
            << pair.first.toStdString() << " / " << pair.second.toStdString() << " meet at no joint";
    // Checking inclusion both ways makes the two sets equal.
    for (const auto& pair : joined)
        EXPECT_TRUE(listed.contains(pair))
            << pair.first.toStdString() << " / " << pair.second.toStdString() << " are not neighbours";
}

} // namespace
