#include "texts/TextMatch.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

namespace {

using texts::TextMatch;

struct Case {
    const char* query;
    const char* text;
    qsizetype first; // -1: no hit
};

// Queries typed with and without diacritics and in either case, against
// texts written either way.
const Case cases[] = {
    {"zolty", "kolor żółty", 6},
    {"ZOLTY", "kolor żółty", 6},
    {"żółty", "kolor ŻÓŁTY", 6},
    {"ŁÓDŹ", "do łódź", 3},
    {"łódź", "ŁÓDŹ", 0},
    {"lodz", "ŁÓDŹ", 0},
    {"łódź", "lodz", -1}, // a letter typed with its diacritic means that letter only
    {"żółty", "zolty", -1},
    {"żolty", "żółty", 0}, // the plain letters still stand for both
    {"żolty", "zolty", -1},
    {"zażółć gęślą jaźń", "ZAZOLC GESLA JAZN", -1},
    {"zazolc gesla jazn", "Zażółć gęślą jaźń", 0},
    {"ąćęłńóśźż", "ĄĆĘŁŃÓŚŹŻ", 0},
    {"acelnoszz", "ąćęłńóśźż", 0},
    {"ACELNOSZZ", "ĄĆĘŁŃÓŚŹŻ", 0},
    {"z", "ź", 0},
    {"ź", "ż", -1}, // two different letters over one base
    {"ż", "z", -1},
    {"Hz", "10000 HZ", 6},
    {"eot-510210", "urz. EOT-510210 ", 5},
    {"EOT-5", "EOT-3 i EOT-5", 8},
    {"mer 11401/", "MER 11401/3", 0},
    {"aa", "aaa", 0},
    {"x", "", -1},
    {"dlugosc", "Długość", 0},
    {"cesky", "český", 0},     // other Windows-1250 letters fold as well
    {"strasse", "straße", -1}, // one character for one: ß is no "ss"
    {"uber", "ÜBER", 0},
    {"dorde", "Đorđe", 0},
};

TEST(TextMatch, FindsByCaseAndDiacriticRules)
{
    for (const Case& c : cases) {
        const TextMatch match(QString::fromUtf8(c.query));
        const QString text = QString::fromUtf8(c.text);
        const qsizetype at = match.indexIn(text);
        EXPECT_EQ(at, c.first) << c.query << " in " << c.text;
        if (at >= 0) {
            EXPECT_TRUE(match.matchesAt(text, at)) << c.query << " in " << c.text;
        }
    }
}

TEST(TextMatch, FoldingKeepsOneCharacterForOne)
{
    const QString text = QStringLiteral("Zażółć GĘŚLĄ jaźń, ŁÓDŹ; 1580 Hz ␊ \t€");
    const QString folded = TextMatch::folded(text);
    EXPECT_EQ(folded.size(), text.size());
    EXPECT_EQ(folded, QStringLiteral("zazolc gesla jazn, lodz; 1580 hz ␊ \t€"));
}

TEST(TextMatch, StepsForwardAndBackThroughEveryHit)
{
    const QString text = QStringLiteral("Żółty, zolty; ŻÓŁTY i żółtym");
    const QString folded = TextMatch::folded(text);
    const TextMatch match(QStringLiteral("zolty"));
    std::vector<qsizetype> forward;
    for (qsizetype at = match.indexIn(text, folded); at >= 0; at = match.indexIn(text, folded, at + 1))
        forward.push_back(at);
    EXPECT_EQ(forward, (std::vector<qsizetype>{0, 7, 14, 22}));
    std::vector<qsizetype> backward;
    for (qsizetype at = match.lastIndexIn(text, folded, text.size()); at >= 0; at = match.lastIndexIn(text, folded, at))
        backward.push_back(at);
    EXPECT_EQ(backward, (std::vector<qsizetype>{22, 14, 7, 0}));
    // With its diacritics the query skips the plain spelling.
    const TextMatch exact(QStringLiteral("ŻÓŁTY"));
    EXPECT_EQ(exact.indexIn(text, folded, 1), 14);
    EXPECT_EQ(exact.lastIndexIn(text, folded, 14), 0);
}

TEST(TextMatch, EmptyQueryFindsNothing)
{
    const TextMatch match(QString{});
    EXPECT_TRUE(match.isEmpty());
    EXPECT_EQ(match.indexIn(QStringLiteral("abc")), -1);
    EXPECT_EQ(match.lastIndexIn(QStringLiteral("abc"), QStringLiteral("abc"), 3), -1);
    EXPECT_FALSE(match.matchesAt(QStringLiteral("abc"), 0));
}

} // namespace
