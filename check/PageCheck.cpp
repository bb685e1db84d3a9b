#include "check/PageCheck.h"

#include "check/Vocabulary.h"
#include "data/Failure.h"
#include "data/FileLookup.h"
#include "texts/PageFile.h"
#include "texts/PageSet.h"

#include <QDir>

namespace check {

namespace {

struct Viewer {
    QString caption;
    texts::PageSet pages;
};

void checkPage(const QString& dir, const QString& name, const QString& whereShown, std::vector<Finding>& out)
{
    if (!texts::PageFile::isPage(data::resolveFileName(name, dir))) {
        out.push_back(
            Finding::error(name, 0, QString(), QStringLiteral("strony nie ma: %1 pokaże pusto").arg(whereShown)));
        return;
    }
    try {
        texts::PageFile::load(QDir(dir).filePath(name), [](const QStringList&) {});
    } catch (const data::Failure& f) {
        out.push_back(Finding::error(name, 0, QString(),
                                     Vocabulary::quoting(QStringLiteral("strony nie można odczytać"), f.message())));
    }
}

} // namespace

std::vector<Finding> PageCheck::check(const QString& dir)
{
    const Viewer viewers[] = {{QStringLiteral("„Opis urządzeń”"), texts::PageSet::descriptions()},
                              {QStringLiteral("„Dane techniczne urządzeń”"), texts::PageSet::technicalData()}};
    std::vector<Finding> out;
    for (const Viewer& v : viewers) {
        // The contents page, as the window's creation names it; its tab
        // names the same file in another letter case.
        checkPage(dir, v.pages.atCreation, QStringLiteral("okno %1 na karcie „Spis”").arg(v.caption), out);
        const QStringList tabs = texts::PageSet::tabCaptions();
        for (const QString& tab : tabs) {
            if (tab != texts::PageSet::contentsTab)
                checkPage(dir, v.pages.fileOfTab(tab), QStringLiteral("okno %1 na karcie „%2”").arg(v.caption, tab),
                          out);
        }
    }
    return out;
}

} // namespace check
