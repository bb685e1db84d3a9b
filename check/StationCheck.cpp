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

namespace check {

namespace {

void add(std::vector<Finding>& out, std::vector<Finding> more)
{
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
    if (!info.isReadable() || !info.isExecutable())
        return QStringLiteral("brak prawa odczytu folderu");
    return QString();
}

std::vector<Finding> StationCheck::run(const QString& dir)
{
    std::vector<Finding> out;
    const StationRows rows = StationReader::read(dir, out);
    add(out, IndexCheck::check(dir, rows));
    add(out, SectionRules::check(rows));
    add(out, FrequencyRules::check(rows));
    add(out, ModuleTableRules::check(rows));
    if (PlanTableCheck::applies(dir)) {
        add(out, PlanTableCheck::check(dir, rows));
    } else {
        add(out, MarkerRules::check(rows));
        add(out, PictureCheck::check(dir));
    }
    add(out, PageCheck::check(dir));
    return out;
}

} // namespace check
