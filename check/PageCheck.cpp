/*
 * Checks that every page file behind the two page viewers exists and loads whole. Each viewer's
 * contents page is checked under the name its window is created with, then the file behind every
 * other tab. Each finding has record 0 and no field, so it concerns the file as a whole.
 */
#include "check/PageCheck.h"

#include "check/Vocabulary.h"
#include "data/Failure.h"
#include "data/Station.h"
#include "files/PageFile.h"
#include "files/PageSet.h"

#include <QDir>

namespace check {

namespace {

struct Viewer {
    QString caption;
    files::PageSet pages;
};

// A missing page gets an error saying where the empty view would appear, and checking stops there,
// so only an existing page is loaded.
void checkPage(data::Station& station, const QString& name, const QString& whereShown, std::vector<Finding>& out)
{
    if (!files::PageFile::isPage(station.filePath(name))) {
        out.push_back(
            Finding::error(name, 0, QString(), QStringLiteral("strony nie ma: %1 pokaże pusto").arg(whereShown)));
        return;
    }
    try {
        // Loads the page as the viewer does and discards whatever the callback delivers; only a
        // thrown failure counts, and its message is quoted in the error.
        files::PageFile::load(station, name, [](const QStringList&) {});
    } catch (const data::Failure& f) {
        out.push_back(Finding::error(name, 0, QString(),
                                     Vocabulary::quoting(QStringLiteral("strony nie można odczytać"), f.message())));
    }
}

} // namespace

std::vector<Finding> PageCheck::check(data::Station& station)
{
    const Viewer viewers[] = {{QStringLiteral("„Opis urządzeń”"), files::PageSet::descriptions()},
                              {QStringLiteral("„Dane techniczne urządzeń”"), files::PageSet::technicalData()}};
    std::vector<Finding> out;
    for (const Viewer& v : viewers) {
        // The contents page, as the window's creation names it; its tab
        // names the same file in another letter case.
        checkPage(station, v.pages.atCreation, QStringLiteral("okno %1 na karcie „Spis”").arg(v.caption), out);
        const QStringList tabs = files::PageSet::tabCaptions();
        for (const QString& tab : tabs) {
            // The contents tab is skipped because its file was already checked above under the
            // creation name.
            if (tab != files::PageSet::contentsTab)
                checkPage(station, v.pages.fileOfTab(tab), QStringLiteral("okno %1 na karcie „%2”").arg(v.caption, tab),
                          out);
        }
    }
    return out;
}

} // namespace check
