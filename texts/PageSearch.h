#pragma once

#include "files/PageFile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace texts {

class TextMatch;

// Find over every page of a viewer: each page read as the viewer shows it,
// its hits listed in page and line order. A page that cannot be read is
// listed with its message, after whatever hits its lines read before the
// failure hold.
class PageSearch {
public:
    struct Page {
        QString caption;  // the page's tab caption
        QString fileName; // the file the viewer loads for it
    };

    struct Row {
        int page = 0; // index into the pages searched
        QString caption;
        int line = 0;         // from 1; 0 on a page's failure
        qsizetype column = 0; // where the hit starts in its line
        qsizetype length = 0;
        // The line, or the part of a long line around the hit, with the hit at
        // markStart; a page's failure: its message.
        QString excerpt;
        qsizetype markStart = 0;
        bool failed = false;
    };

    struct Result {
        std::vector<Row> rows;
        qsizetype hits = 0; // every hit found, listed or not
    };

    using Loader = std::function<void(const QString& fileName, const files::PageFile::LinesSink& sink)>;

    // At most `limit` hits are listed; the rest are only counted. Failure
    // rows are always listed. `load` reads a page as its viewer does.
    static Result search(const TextMatch& match, const std::vector<Page>& pages, qsizetype limit, const Loader& load);
    // The hits of one page's lines, added to `result`.
    static void searchLines(const TextMatch& match, int page, const QString& caption, const QStringList& lines,
                            qsizetype limit, Result& result);

    // How much of a long line is kept on either side of a hit.
    static constexpr qsizetype contextBefore = 60;
    static constexpr qsizetype contextAfter = 160;
};

} // namespace texts
