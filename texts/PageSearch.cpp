/*
 * Finds a match in lines and builds a row per hit, with an excerpt around it. search() loads each
 * page through the loader. If loading throws, it searches what was collected and then adds a
 * failure row. Hits past `limit` are only counted.
 */
#include "texts/PageSearch.h"

#include "data/Failure.h"
#include "texts/TextMatch.h"

namespace texts {

namespace {

constexpr QChar ellipsis = QChar(0x2026);

void setExcerpt(PageSearch::Row& row, QStringView line)
{
    const qsizetype from = std::max<qsizetype>(0, row.column - PageSearch::contextBefore);
    const qsizetype to = std::min(line.size(), row.column + row.length + PageSearch::contextAfter);
    row.excerpt.clear();
    if (from > 0)
        row.excerpt += ellipsis;
    row.markStart = row.column - from + row.excerpt.size();
    row.excerpt += line.sliced(from, to - from);
    if (to < line.size())
        row.excerpt += ellipsis;
}

} // namespace

void PageSearch::searchLines(const TextMatch& match, int page, const QString& caption, const QStringList& lines,
                             qsizetype limit, Result& result)
{
    if (match.isEmpty())
        return;
    QString folded; // one buffer for every line of the page
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        // A line shorter than the match cannot hold a hit and is not folded.
        if (line.size() < match.size())
            continue;
        TextMatch::foldInto(folded, line);
        // Each next search starts where this hit ends.
        for (qsizetype at = match.indexIn(line, folded); at >= 0; at = match.indexIn(line, folded, at + match.size())) {
            ++result.hits;
            // Counted before the check, so result.hits keeps the full total. The shared result
            // makes the limit span all pages.
            if (result.hits > limit)
                continue;
            Row row;
            row.page = page;
            row.caption = caption;
            row.line = int(n + 1);
            row.column = at;
            row.length = match.size();
            setExcerpt(row, line);
            result.rows.push_back(std::move(row));
        }
    }
}

PageSearch::Result PageSearch::search(const TextMatch& match, const std::vector<Page>& pages, qsizetype limit,
                                      const Loader& load)
{
    Result result;
    for (int i = 0; i < int(pages.size()); ++i) {
        QStringList lines;
        const auto collect = [&lines](const QStringList& more) {
            if (lines.isEmpty())
                lines = more; // shared, not copied line by line
            else
                lines += more;
        };
        try {
            // The loader may call collect several times; lines collected before a throw are kept.
            load(pages[i].fileName, collect);
        } catch (const data::Failure& failure) {
            // Listed, not skipped: the user must know a page went unsearched.
            searchLines(match, i, pages[i].caption, lines, limit, result);
            Row row;
            row.page = i;
            row.caption = pages[i].caption;
            row.excerpt = failure.message() + QLatin1Char('.');
            row.failed = true;
            result.rows.push_back(std::move(row));
            continue;
        }
        searchLines(match, i, pages[i].caption, lines, limit, result);
    }
    return result;
}

} // namespace texts
