/*
 * Checks texts::PageSearch, which runs a TextMatch over page lines and fills a Result with listed
 * Rows and a total hit count. searchLines searches lines already in memory for one page. search
 * walks a page list, loads each page through a caller-given loader that feeds lines to a sink, and
 * turns a loader's data::Failure into a row of its own. The helpers flatten each Row to caption,
 * line and text with the hit bracketed, so whole result lists compare as strings.
 */
#include "texts/PageSearch.h"
#include "data/Failure.h"
#include "tests/support/Printers.h"
#include "tests/support/TempDir.h"
#include "texts/TextMatch.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using texts::PageSearch;
using texts::TextMatch;

// A hit as the list shows it: page caption, line, and the line's text with
// the hit in brackets.
QString shown(const PageSearch::Row& row)
{
    // A failure row has no hit to mark; it shows the page caption and the message held in excerpt.
    if (row.failed)
        return row.caption + QStringLiteral(": ") + row.excerpt;
    QString marked = row.excerpt;
    // The closing bracket goes in first so that inserting the opening one cannot shift its
    // position. For markStart 2 and length 5, ']' lands at 7, then '[' at 2 pushes it to 8, right
    // after the hit.
    marked.insert(row.markStart + row.length, QLatin1Char(']'));
    marked.insert(row.markStart, QLatin1Char('['));
    return QStringLiteral("%1:%2 %3").arg(row.caption).arg(row.line).arg(marked);
}

QStringList shownRows(const PageSearch::Result& result)
{
    QStringList out;
    for (const PageSearch::Row& row : result.rows)
        out << shown(row);
    return out;
}

struct LinesCase {
    const char* name;
    QStringList lines;
    const char* query;
    QStringList rows;
};

TEST(PageSearch, ListsEveryHitByLineWithTheHitMarked)
{
    const LinesCase cases[] = {
        {"one per line",
         {QStringLiteral("Żółty kolor"), QString(), QStringLiteral("i zolty")},
         "zolty",
         {QStringLiteral("3:1 [Żółty] kolor"), QStringLiteral("3:3 i [zolty]")}},
        {"several in a line",
         {QStringLiteral("EOT-5, eot-5 i EOT-51")},
         "eot-5",
         {QStringLiteral("3:1 [EOT-5], eot-5 i EOT-51"), QStringLiteral("3:1 EOT-5, [eot-5] i EOT-51"),
          QStringLiteral("3:1 EOT-5, eot-5 i [EOT-5]1")}},
        {"hits do not overlap",
         {QStringLiteral("aaaa")},
         "aa",
         {QStringLiteral("3:1 [aa]aa"), QStringLiteral("3:1 aa[aa]")}},
        {"none", {QStringLiteral("nic")}, "zolty", {}},
        {"empty query", {QStringLiteral("nic")}, "", {}},
        {"a line end in the query finds nothing across lines",
         {QStringLiteral("ab"), QStringLiteral("cd")},
         "b\nc",
         {}},
        {"last line", {QStringLiteral("x"), QStringLiteral("koniec")}, "KONIEC", {QStringLiteral("3:2 [koniec]")}},
    };
    for (const LinesCase& c : cases) {
        PageSearch::Result result;
        PageSearch::searchLines(TextMatch(QString::fromUtf8(c.query)), 3, QStringLiteral("3"), c.lines, 100, result);
        EXPECT_EQ(shownRows(result), c.rows) << c.name;
        EXPECT_EQ(result.hits, c.rows.size()) << c.name;
    }
}

TEST(PageSearch, ALongLineIsCutAroundItsHit)
{
    // The hit sits at column 500 of a 1010-character line; the limit of 10 rows does not matter
    // here.
    const QString line = QString(500, QLatin1Char('a')) + QStringLiteral("żółty") + QString(500, QLatin1Char('b'));
    PageSearch::Result result;
    PageSearch::searchLines(TextMatch(QStringLiteral("zolty")), 0, QStringLiteral("Spis"), {line}, 10, result);
    ASSERT_EQ(result.rows.size(), 1u);
    const PageSearch::Row& row = result.rows[0];
    EXPECT_EQ(row.column, 500);
    // The excerpt keeps contextBefore characters before the hit and contextAfter after it, with an
    // ellipsis on each side that was cut. markStart indexes the excerpt, while column indexes the
    // whole line.
    EXPECT_EQ(row.excerpt,
              QChar(0x2026) + QString(PageSearch::contextBefore, QLatin1Char('a')) + QStringLiteral("żółty")
                  + QString(PageSearch::contextAfter, QLatin1Char('b')) + QChar(0x2026));
    EXPECT_EQ(row.excerpt.mid(row.markStart, row.length), QStringLiteral("żółty"));
}

TEST(PageSearch, HitsPastTheLimitAreCountedNotListed)
{
    QStringList lines;
    for (int i = 0; i < 30; ++i)
        lines << QStringLiteral("ab ab");
    PageSearch::Result result;
    PageSearch::searchLines(TextMatch(QStringLiteral("ab")), 0, QStringLiteral("1"), lines, 25, result);
    EXPECT_EQ(result.hits, 60);
    EXPECT_EQ(result.rows.size(), 25u);
    EXPECT_EQ(result.rows.back().line, 13);
}

// Pages read from their files by the viewer's rules: Windows-1250, lines
// ending at CR, a lone LF kept in its line, nothing after Ctrl-Z; a page
// that cannot be read is listed with its message, after the hits of what
// was read of it.
TEST(PageSearch, ReadsEveryPageAsTheViewerShowsIt)
{
    // Page files: Spis in Windows-1250; U1 with a lone CR, an LF inside a line and text after
    // Ctrl-Z; U3 written as u3.TXT; U2 never written.
    testing_support::TempDir dir;
    dir.write(QStringLiteral("Spis.txt"),
              "Spis tre\x9c"
              "ci\r\n\xbf\xf3\xb3ty\r\n");
    dir.write(QStringLiteral("U1.txt"),
              "ZOLTY\rdwa\nZolty w jednym wierszu\r\n\x1a"
              "zolty po Ctrl-Z\r\n");
    dir.write(QStringLiteral("u3.TXT"), "trzy: \xaf\xd3\xa3TY\r\n");
    // A link to /proc/self/mem gives page 4 a file that exists but does not read as a plain file,
    // so its row carries the error message.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), dir.file(QStringLiteral("U4.txt"))));
    const std::vector<PageSearch::Page> pages = {{QStringLiteral("Spis"), QStringLiteral("Spis.txt")},
                                                 {QStringLiteral("1"), QStringLiteral("U1.txt")},
                                                 {QStringLiteral("2"), QStringLiteral("U2.txt")},
                                                 {QStringLiteral("3"), QStringLiteral("U3.txt")},
                                                 {QStringLiteral("4"), QStringLiteral("U4.txt")}};
    const PageSearch::Result result =
        PageSearch::search(TextMatch(QStringLiteral("zolty")), pages, 100,
                           [&dir](const QString& fileName, const files::PageFile::LinesSink& sink) {
                               files::PageFile::load(dir.station(), fileName, sink);
                           });
    // U2 is missing and yields no row. u3.TXT is found under the name U3.txt. The hit after Ctrl-Z
    // in U1 is not listed, and the LF inside U1's second line shows as its sign.
    EXPECT_EQ(shownRows(result),
              (QStringList{QStringLiteral("Spis:2 [żółty]"), QStringLiteral("1:1 [ZOLTY]"),
                           QStringLiteral("1:2 dwa␊[Zolty] w jednym wierszu"), QStringLiteral("3:1 trzy: [ŻÓŁTY]"),
                           QStringLiteral("4: I/O error 1117.")}));
    // Column 4 counts "dwa" and the LF sign before the hit.
    EXPECT_EQ(result.rows[2].column, 4);
    // page is the position in the pages list, with Spis at 0, not the caption.
    EXPECT_EQ(result.rows[4].page, 4);
}

TEST(PageSearch, AFailureAfterSomeLinesListsTheirHitsThenTheMessage)
{
    // For "bad", the loader hands one line to the sink and then throws, so the rows show what was
    // found before the failure.
    const auto load = [](const QString& name, const files::PageFile::LinesSink& sink) {
        if (name == QLatin1String("bad")) {
            sink({QStringLiteral("żółty przed błędem")});
            throw data::Failure(data::Failure::Code::Io, QString::fromLatin1(data::Failure::InOut),
                                QStringLiteral("File access denied"));
        }
        sink({QStringLiteral("zolty")});
    };
    const PageSearch::Result result = PageSearch::search(
        TextMatch(QStringLiteral("zolty")),
        {{QStringLiteral("1"), QStringLiteral("bad")}, {QStringLiteral("2"), QStringLiteral("good")}}, 100, load);
    // The failure row follows page 1's hits and comes before page 2's, so later pages are still
    // searched; its message gains a closing full stop.
    EXPECT_EQ(shownRows(result),
              (QStringList{QStringLiteral("1:1 [żółty] przed błędem"), QStringLiteral("1: File access denied."),
                           QStringLiteral("2:1 [zolty]")}));
    // The failure row is listed but not counted among the hits.
    EXPECT_EQ(result.hits, 2);
}

} // namespace
