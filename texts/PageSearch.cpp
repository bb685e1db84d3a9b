#include "texts/PageSearch.h"

#include "data/Failure.h"
#include "texts/TextMatch.h"

namespace texts {

namespace {

constexpr QChar lineEnd = QLatin1Char('\n');
constexpr QChar ellipsis = QChar(0x2026);

// Walks the lines of a page's text forward, one line end looked at once.
class LineCursor {
public:
    explicit LineCursor(QStringView text) : text_(text) { nextEnd_ = findEnd(0); }

    void moveTo(qsizetype at)
    {
        while (nextEnd_ < at) {
            start_ = nextEnd_ + 1;
            ++line_;
            nextEnd_ = findEnd(start_);
        }
    }
    int line() const { return line_; }
    qsizetype start() const { return start_; }
    qsizetype end() const { return nextEnd_; }

private:
    qsizetype findEnd(qsizetype from) const
    {
        const qsizetype at = text_.indexOf(lineEnd, from);
        return at < 0 ? text_.size() : at;
    }

    QStringView text_;
    int line_ = 1;
    qsizetype start_ = 0;
    qsizetype nextEnd_ = 0;
};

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
    if (match.isEmpty() || lines.isEmpty())
        return;
    const QString text = lines.join(lineEnd);
    const QString folded = TextMatch::folded(text);
    LineCursor cursor(text);
    for (qsizetype at = match.indexIn(text, folded); at >= 0; at = match.indexIn(text, folded, at + match.size())) {
        cursor.moveTo(at);
        if (at + match.size() > cursor.end())
            continue; // a query holding a line end: a hit lies within one line
        ++result.hits;
        if (result.hits > limit)
            continue;
        Row row;
        row.page = page;
        row.caption = caption;
        row.line = cursor.line();
        row.column = at - cursor.start();
        row.length = match.size();
        setExcerpt(row, QStringView(text).sliced(cursor.start(), cursor.end() - cursor.start()));
        result.rows.push_back(std::move(row));
    }
}

PageSearch::Result PageSearch::search(const TextMatch& match, const std::vector<Page>& pages, qsizetype limit,
                                      const Loader& load)
{
    Result result;
    for (int i = 0; i < int(pages.size()); ++i) {
        QStringList lines;
        const auto collect = [&lines](const QStringList& more) { lines += more; };
        try {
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
