/*
 * Names a viewer's page files: the two factories set the contents names and the prefix, and
 * fileOfTab() maps a caption from tabCaptions() to its file, so tab 3 of descriptions loads
 * U3.txt.
 */
#include "files/PageSet.h"

namespace files {

PageSet PageSet::descriptions()
{
    return {QStringLiteral("Spis.Txt"), QStringLiteral("Spis.txt"), QStringLiteral("U")};
}

PageSet PageSet::technicalData()
{
    return {QStringLiteral("Tspis.Txt"), QStringLiteral("Tspis.txt"), QStringLiteral("Dte")};
}

QStringList PageSet::tabCaptions()
{
    QStringList captions{contentsTab};
    for (int n = 1; n <= 20; ++n)
        captions << QString::number(n);
    return captions;
}

QString PageSet::fileOfTab(const QString& tab) const
{
    return tab == contentsTab ? contents : prefix + tab + QStringLiteral(".txt");
}

} // namespace files
