/*
 * Checks that each section named by a plan marker has a row in the section table. Markers are
 * grouped by section, so each missing section gives one error listing every plan that marks it.
 * Nothing is checked when the section table was not read.
 */
#include "check/MarkerRules.h"

#include "check/Vocabulary.h"
#include "plan/PlanMarkers.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace check {

std::vector<Finding> MarkerRules::check(const StationRows& rows)
{
    std::vector<Finding> out;
    if (!rows.sectionsRead)
        return out;
    QSet<QString> names;
    for (const StationRows::Section& s : rows.sections)
        names.insert(s.name);
    // One finding per missing section, naming every plan that marks it.
    QStringList missing;
    QHash<QString, QStringList> plansOf;
    const auto& markers = plan::PlanMarker::all();
    // Markers are visited in table order. planOf takes the marker's number counted from 1, hence i
    // + 1.
    for (size_t i = 0; i < markers.size(); ++i) {
        const QString section = QString::fromLatin1(markers[i].section);
        if (names.contains(section))
            continue;
        // missing keeps the order in which sections are first met, so findings follow marker
        // order. plansOf gathers every plan naming the section.
        if (!plansOf.contains(section))
            missing << section;
        plansOf[section] << QStringLiteral("na planie ") + Vocabulary::quoted(plan::PlanMarker::planOf(int(i + 1)));
    }
    for (const QString& section : missing) {
        const QStringList& plans = plansOf.value(section);
        // One plan gives the singular message and several give the plural. The plans are joined
        // with " i ", so two plans read "na planie … i na planie …".
        const QString message = plans.size() == 1
            ? QStringLiteral("znacznik odcinka %1 %2 wskazuje odcinek, którego nie ma w tabeli: kliknięcie "
                             "znacznika kończy się błędem")
            : QStringLiteral("znaczniki odcinka %1 %2 wskazują odcinek, którego nie ma w tabeli: kliknięcie "
                             "każdego z nich kończy się błędem");
        out.push_back(Finding::error(rows.sectionsFile, 0, QStringLiteral("ODCINEK"),
                                     message.arg(Vocabulary::quoted(section), plans.join(QStringLiteral(" i ")))));
    }
    return out;
}

} // namespace check
