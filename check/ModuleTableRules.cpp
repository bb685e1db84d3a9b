/*
 * Checks the module table in three passes that append to one vector. Per-row checks cover the SOT
 * class, role, family and type. A second pass finds repeated class, role and family. A third
 * checks that every device kind in DeviceNeed::all has a row of its class, role and family. A
 * blank type and a repeat with the same type are warnings; every other finding is an error.
 * Nothing is checked when the table was not read.
 */
#include "check/ModuleTableRules.h"

#include "check/DeviceNeed.h"
#include "check/Vocabulary.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace check {

namespace {

using Module = StationRows::Module;

void rowFindings(const StationRows& rows, const Module& m, std::vector<Finding>& out)
{
    // grave chooses between an error and a warning for the row's own record and the named field.
    const auto finding = [&](bool grave, const char* field, const QString& message) {
        const QString name = QString::fromLatin1(field);
        out.push_back(grave ? Finding::error(rows.modulesFile, m.record, name, message)
                            : Finding::warning(rows.modulesFile, m.record, name, message));
    };
    // Each field is judged on its own, so one row can give several findings.
    if (!Vocabulary::isSotClass(m.sot))
        finding(true, "SOT",
                m.sot ? QStringLiteral("klasa SOT %1 nie jest ani 21, ani 22").arg(*m.sot)
                      : QStringLiteral("klasa SOT nie jest podana"));
    if (!Vocabulary::isRole(m.role))
        finding(true, "R",
                QStringLiteral("rola %1 nie jest ani N (nadajnik), ani O (odbiornik)").arg(Vocabulary::quoted(m.role)));
    if (!Vocabulary::isFamily(m.family))
        finding(true, "EOT",
                QStringLiteral("rodzina EOT %1 nie jest żadną z %2")
                    .arg(Vocabulary::quoted(m.family), Vocabulary::familyList()));
    // A blank type is how a table says a device has no module: the finder
    // shows MER-0, which the user sees; a fraction it rounds unseen.
    if (!m.typ)
        finding(false, "TYP", QStringLiteral("typ modułu nie jest podany: wyszukiwarka EOT pokaże MER-0/…"));
    else if (*m.typ != std::floor(*m.typ))
        finding(true, "TYP",
                QStringLiteral("typ modułu %1 nie jest liczbą całkowitą: wyszukiwarka EOT pokaże go zaokrąglony")
                    .arg(Vocabulary::number(*m.typ)));
    else if (*m.typ <= 0)
        finding(true, "TYP", QStringLiteral("typ modułu %1 nie jest dodatni").arg(Vocabulary::number(*m.typ)));
}

QString keyOf(const Module& m)
{
    // An empty SOT becomes -1: SOT 21, role N and family 9 give "21|N|9".
    return QString::number(m.sot.value_or(-1)) + QLatin1Char('|') + m.role + QLatin1Char('|') + m.family;
}

// The finder takes the first row of a class, role and family: a second one
// with another type is never shown, one with the same type is only extra.
void duplicateModules(const StationRows& rows, std::vector<Finding>& out)
{
    QHash<QString, const Module*> first;
    for (const Module& m : rows.modules) {
        const QString key = keyOf(m);
        // value returns nullptr for a key not seen yet. The stored pointers stay valid because
        // rows.modules is not changed during the loop.
        const Module* earlier = first.value(key);
        if (!earlier) {
            first.insert(key, &m);
            continue;
        }
        const QString where = QStringLiteral("klasa SOT %1, rola %2 i rodzina %3 mają już wiersz w rekordzie %4")
                                  .arg(m.sot ? QString::number(*m.sot) : QStringLiteral("pusta"),
                                       Vocabulary::roleText(m.role), Vocabulary::quoted(m.family))
                                  .arg(earlier->record);
        // The types are compared as optionals, so two blank types count as the same type and give
        // a warning.
        if (earlier->typ == m.typ)
            out.push_back(Finding::warning(rows.modulesFile, m.record, QStringLiteral("EOT"),
                                           where + QStringLiteral(" z tym samym typem")));
        else
            out.push_back(
                Finding::error(rows.modulesFile, m.record, QStringLiteral("EOT"),
                               where + QStringLiteral(" z innym typem: wyszukiwarka EOT pokaże tylko pierwszy")));
    }
}

void missingModules(const StationRows& rows, std::vector<Finding>& out)
{
    std::vector<const DeviceNeed*> reported;
    for (const DeviceNeed& need : DeviceNeed::all()) {
        const auto same = [&](const DeviceNeed* n) {
            // The code is ignored, because module rows carry none. There is one finding per class,
            // role and family, whichever code first raised it.
            return n->sot == need.sot && n->role == need.role && n->family == need.family;
        };
        if (std::any_of(reported.begin(), reported.end(), same))
            continue;
        const bool found = std::any_of(rows.modules.begin(), rows.modules.end(), [&](const Module& m) {
            // The type is not required here, so a row with a blank type counts as present; it has
            // its own TYP warning instead.
            return m.sot == need.sot && m.role == need.role && m.family == need.family;
        });
        if (found)
            continue;
        reported.push_back(&need);
        out.push_back(
            Finding::error(rows.modulesFile, 0, QString(),
                           QStringLiteral("brak wiersza klasy SOT %1, roli %2, rodziny %3: wyszukiwarka EOT "
                                          "pokaże MER-0/… (np. dla %4)")
                               .arg(need.sot)
                               .arg(Vocabulary::roleText(need.role), Vocabulary::quoted(need.family), need.example)));
    }
}

} // namespace

std::vector<Finding> ModuleTableRules::check(const StationRows& rows)
{
    std::vector<Finding> out;
    if (!rows.modulesRead)
        return out;
    for (const Module& m : rows.modules)
        rowFindings(rows, m, out);
    // The duplicate and missing-row passes run over all rows, including rows that already have
    // per-row findings.
    duplicateModules(rows, out);
    missingModules(rows, out);
    return out;
}

} // namespace check
