/*
 * Runs every check over one station folder and returns the findings in file order. StationReader
 * reads the three tables first, and its rows feed the rule checks. When the station has either of
 * its own plan tables, their check replaces the marker and built-in picture checks. inFileOrder
 * then sorts all findings: the tables and their indexes first, then the other files.
 */
#include "check/StationCheck.h"

#include "check/FrequencyRules.h"
#include "check/IndexCheck.h"
#include "check/MarkerRules.h"
#include "check/ModuleTableRules.h"
#include "check/PageCheck.h"
#include "check/PictureCheck.h"
#include "check/PlanTableCheck.h"
#include "check/SectionRules.h"
#include "check/StationReader.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <tuple>

namespace check {

namespace {

void add(std::vector<Finding>& out, std::vector<Finding> more)
{
    // Moves the findings across rather than copying them.
    out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

} // namespace

QString StationCheck::uncheckable(const QString& dir)
{
    const QFileInfo info(dir);
    if (!info.exists())
        return QStringLiteral("folder nie istnieje");
    if (!info.isDir())
        return QStringLiteral("to nie jest folder");
    // A folder needs execute permission as well as read permission before its files can be opened.
    if (!info.isReadable() || !info.isExecutable())
        return QStringLiteral("brak prawa odczytu folderu");
    return QString();
}

std::vector<Finding> StationCheck::run(data::Station& station)
{
    std::vector<Finding> out;
    const StationRows rows = StationReader::read(station, out);
    add(out, IndexCheck::check(station, rows));
    add(out, SectionRules::check(rows));
    add(out, FrequencyRules::check(rows));
    add(out, ModuleTableRules::check(rows));
    if (PlanTableCheck::applies(station)) {
        add(out, PlanTableCheck::check(station, rows));
    } else {
        add(out, MarkerRules::check(rows));
        add(out, PictureCheck::check(station));
    }
    add(out, PageCheck::check(station));
    // The tables in the order the program opens them, each with its index;
    // the pictures and pages come after them as the checks walk them.
    QStringList files;
    // Example: a table named X.DBF is followed by X.MDX, with each name spelled as found on disk
    // when the file exists.
    for (const QString& table : {rows.sectionsFile, rows.frequenciesFile, rows.modulesFile})
        files << table
              << StationReader::shownName(station, QFileInfo(table).completeBaseName() + QStringLiteral(".MDX"));
    inFileOrder(out, files);
    return out;
}

void StationCheck::inFileOrder(std::vector<Finding>& findings, const QStringList& files)
{
    QHash<QString, qsizetype> rankOf;
    for (const QString& file : files)
        rankOf.insert(file.toUpper(), rankOf.size());
    struct Place {
        qsizetype file;
        qint64 record;
        size_t made;
    };
    std::vector<Place> places;
    places.reserve(findings.size());
    for (size_t i = 0; i < findings.size(); ++i) {
        const QString file = findings[i].file.toUpper();
        // A file not in the list gets the next rank the first time a finding names it, so such
        // files keep their first-seen order.
        const qsizetype rank = rankOf.contains(file) ? rankOf.value(file) : rankOf.insert(file, rankOf.size()).value();
        places.push_back({rank, findings[i].record, i});
    }
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        // The original index breaks ties, so findings about the same place keep their order;
        // record 0 sorts first, which puts file-wide findings before record findings.
        return std::tie(a.file, a.record, a.made) < std::tie(b.file, b.record, b.made);
    });
    std::vector<Finding> ordered;
    ordered.reserve(findings.size());
    for (const Place& p : places)
        ordered.push_back(std::move(findings[p.made]));
    findings = std::move(ordered);
}

} // namespace check
