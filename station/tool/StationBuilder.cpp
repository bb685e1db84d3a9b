/*
 * Runs the whole build in a fixed order: the tables via StationTables, then the plans kzn1 and
 * kzn, each read and painted as .bmp, then every page passed from sourceDir/pages through
 * PageWriter. File names are collected in writing order. A failure stops the build at that file,
 * and files already written stay as they are.
 */
#include "station/tool/StationBuilder.h"

#include "station/tool/PageWriter.h"
#include "station/tool/PlanPainter.h"
#include "station/tool/PlanScript.h"
#include "station/tool/StationTables.h"

#include <QDir>

namespace station {

QStringList StationBuilder::pageNames()
{
    // 42 names: Spis.Txt, U1..U20, Tspis.Txt, Dte1..Dte20, in that order.
    QStringList names{QStringLiteral("Spis.Txt")};
    for (int i = 1; i <= 20; ++i)
        names << QStringLiteral("U%1.txt").arg(i);
    names << QStringLiteral("Tspis.Txt");
    for (int i = 1; i <= 20; ++i)
        names << QStringLiteral("Dte%1.txt").arg(i);
    return names;
}

QStringList StationBuilder::build(const QString& sourceDir, const QString& outDir,
                                  const std::shared_ptr<data::FileSystem>& fs)
{
    const QDir src(sourceDir);
    const QDir out(outDir);
    QStringList written = StationTables::write(sourceDir, outDir, issued(), fs);
    for (const char* plan : {"kzn1", "kzn"}) {
        const QString name = QString::fromLatin1(plan);
        // A faulty plan throws while being read, before its picture is written.
        PlanPainter::write(PlanScript::read(src.filePath(name + QStringLiteral(".plan"))),
                           out.filePath(name + QStringLiteral(".bmp")));
        written << name + QStringLiteral(".bmp");
    }
    for (const QString& page : pageNames()) {
        PageWriter::write(src.filePath(QStringLiteral("pages/") + page), out.filePath(page));
        written << page;
    }
    return written;
}

} // namespace station
