/*
 * Reads the station's plan and marker tables through PlanTables and reports what the plan window
 * would get wrong. Start-up problems become errors first. Then each plan's picture is read for its
 * rectangle, and each marker is checked against that rectangle, the section table and the other
 * markers of its plan. Sections with no marker on any plan come last, as warnings, and only when
 * the section table was read.
 */
#include "check/PlanTableCheck.h"

#include "check/Vocabulary.h"
#include "data/Station.h"
#include "plan/PlanImage.h"
#include "plan/PlanTables.h"

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QSet>

#include <map>

namespace check {

namespace {

// A marker's box on the plan; the whole box must fit inside the picture, not just its corner.
const QSize markerSize(16, 16);

// The record a start-up message names, from its "FILE, wiersz N: " start.
qint64 recordOfProblem(const QString& message)
{
    // Example: "PLANY.DBF, wiersz 7: ..." yields 7, because 9 is the length of ", wiersz " and
    // reading stops at the colon. A message without this part yields 0, which marks a finding
    // about the whole file.
    const qsizetype at = message.indexOf(QStringLiteral(", wiersz "));
    if (at < 0)
        return 0;
    const qsizetype from = at + 9;
    const qsizetype end = message.indexOf(QLatin1Char(':'), from);
    return message.mid(from, end - from).toLongLong();
}

QString fileOfProblem(const QString& message, const QString& plans, const QString& markers)
{
    // A problem goes to the markers file only when its message starts with that file's name; every
    // other problem is put on the plans file.
    return message.startsWith(markers) ? markers : plans;
}

} // namespace

bool PlanTableCheck::applies(data::Station& station)
{
    return QFileInfo(station.filePath(plan::PlanTables::plansFile)).isFile()
        || QFileInfo(station.filePath(plan::PlanTables::markersFile)).isFile();
}

std::vector<Finding> PlanTableCheck::check(data::Station& station, const StationRows& rows)
{
    std::vector<Finding> out;
    const plan::PlanTables::Reading reading = plan::PlanTables::read(station);
    const QString plansFile = plan::PlanTables::shownName(plan::PlanTables::plansFile, station);
    const QString markersFile = plan::PlanTables::shownName(plan::PlanTables::markersFile, station);
    for (const data::Failure& p : reading.problems) {
        out.push_back(Finding::error(fileOfProblem(p.message(), plansFile, markersFile), recordOfProblem(p.message()),
                                     QString(), QStringLiteral("program pokaże przy starcie: ") + p.message()));
    }
    const plan::PlanLayout& layout = reading.layout;
    // For a plan whose picture fails, the entry stays an invalid default rectangle, which turns
    // off the out-of-picture test for that plan's markers.
    std::vector<QRect> pictureRects(layout.plans.size());
    for (size_t i = 0; i < layout.plans.size(); ++i) {
        const plan::PlanLayout::Plan& p = layout.plans[i];
        try {
            pictureRects[i] = QRect(p.at, plan::PlanImage::read(p.file, station).size());
        } catch (const data::Failure& f) {
            // A plan from the table has a record number and is reported on its PLIK field; a plan
            // with record 0 is reported on the picture file itself.
            out.push_back(Finding::error(
                p.record > 0 ? plansFile : p.file, p.record, p.record > 0 ? QStringLiteral("PLIK") : QString(),
                QStringLiteral("obrazu planu %1 nie można wczytać, plan pokaże znaczniki bez obrazu: %2")
                    .arg(Vocabulary::quoted(p.caption), f.message())));
        }
    }
    QSet<QString> sections;
    for (const StationRows::Section& s : rows.sections)
        sections.insert(s.name);
    // Markers in the table's order: their records count the usable rows
    // read, so they are told by plan, section and place instead.
    std::map<std::pair<int, QString>, int> onPlan;
    QSet<QString> placed;
    for (const plan::PlanLayout::Marker& m : layout.markers) {
        const int at = layout.planOf(m);
        const plan::PlanLayout::Plan& p = layout.plans[size_t(at)];
        const QString where = QStringLiteral("znacznik odcinka %1 na planie %2 (%3, %4)")
                                  .arg(Vocabulary::quoted(m.section), Vocabulary::quoted(p.caption))
                                  .arg(m.at.x())
                                  .arg(m.at.y());
        const QRect& picture = pictureRects[size_t(at)];
        // Example: for a 100×80 picture at (0,0), a marker at (90,10) covers x from 90 to 105,
        // which lies outside the picture, so it is reported.
        if (picture.isValid() && !picture.contains(QRect(m.at, markerSize)))
            out.push_back(Finding::error(markersFile, 0, QStringLiteral("X"),
                                         where + QStringLiteral(" wychodzi poza obraz planu")));
        // Unknown sections are reported only when the section table was read; otherwise every
        // marker would be flagged.
        if (rows.sectionsRead && !sections.contains(m.section))
            out.push_back(
                Finding::error(markersFile, 0, QStringLiteral("ODCINEK"),
                               where
                                   + QStringLiteral(": odcinka nie ma w tabeli %1, kliknięcie kończy się błędem")
                                         .arg(rows.sectionsFile)));
        // Markers are counted per plan number and section, so the finding is made once, at the
        // second marker; a third adds nothing.
        if (++onPlan[{p.number, m.section}] == 2)
            out.push_back(Finding::error(markersFile, 0, QStringLiteral("ODCINEK"),
                                         QStringLiteral("odcinek %1 ma na planie %2 więcej niż jeden znacznik")
                                             .arg(Vocabulary::quoted(m.section), Vocabulary::quoted(p.caption))));
        placed.insert(m.section);
    }
    // Without the section table there is no list to compare the placed sections against.
    if (!rows.sectionsRead)
        return out;
    for (const StationRows::Section& s : rows.sections) {
        if (!s.name.isEmpty() && !placed.contains(s.name))
            out.push_back(Finding::warning(
                rows.sectionsFile, s.record, QStringLiteral("ODCINEK"),
                QStringLiteral("odcinek %1 nie ma znacznika na żadnym planie").arg(Vocabulary::quoted(s.name))));
    }
    return out;
}

} // namespace check
