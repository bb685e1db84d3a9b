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
    // One finding per missing section, naming all its markers.
    QStringList missing;
    QHash<QString, QStringList> markersOf;
    const auto& markers = plan::PlanMarker::all();
    for (size_t i = 0; i < markers.size(); ++i) {
        const QString section = QString::fromLatin1(markers[i].section);
        if (names.contains(section))
            continue;
        if (!markersOf.contains(section))
            missing << section;
        markersOf[section] << QStringLiteral("Label%1 (plan %2)").arg(i + 1).arg(plan::PlanMarker::planOf(int(i + 1)));
    }
    for (const QString& section : missing) {
        const QStringList& where = markersOf.value(section);
        out.push_back(Finding::error(
            rows.sectionsFile, 0, QStringLiteral("ODCINEK"),
            QStringLiteral("odcinka %1 %2 %3 nie ma w tabeli: kliknięcie znacznika kończy się błędem")
                .arg(Vocabulary::quoted(section),
                     where.size() == 1 ? QStringLiteral("ze znacznika") : QStringLiteral("ze znaczników"),
                     where.join(QStringLiteral(" i ")))));
    }
    return out;
}

} // namespace check
