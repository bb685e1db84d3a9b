/*
 * Matches by folding: each character below tableEnd is looked up in a table built on first use,
 * which gives its lower case and its lower case without canonical diacritics; any other character
 * is only lower-cased. A query keeps both forms, and the positions where they differ mark letters
 * typed with a diacritic. A search looks for the folded query in the folded text, then checks only
 * those positions against the text's lower case.
 */
#include "texts/TextMatch.h"

#include <array>

namespace texts {

namespace {

// Latin, Greek and Cyrillic with their extended blocks; beyond them only the
// letter case is folded.
constexpr char16_t tableEnd = 0x2500;

// Follows the first character of each canonical decomposition until none is left: 'ó' decomposes
// to 'o' plus a combining accent, giving 'o'.
char16_t withoutDiacritics(char16_t lower)
{
    // Letters with a stroke have no decomposition to strip.
    if (lower == u'ł')
        return u'l';
    if (lower == u'đ')
        return u'd';
    QChar c(lower);
    while (c.decompositionTag() == QChar::Canonical)
        c = c.decomposition().at(0);
    return c.unicode();
}

struct FoldTable {
    std::array<char16_t, tableEnd> lower{};
    std::array<char16_t, tableEnd> folded{};

    FoldTable()
    {
        for (char16_t u = 0; u < tableEnd; ++u) {
            lower[u] = QChar(u).toLower().unicode();
            folded[u] = withoutDiacritics(lower[u]);
        }
    }
};

const FoldTable& table()
{
    // Built once, on the first call: two arrays of tableEnd entries.
    static const FoldTable t;
    return t;
}

} // namespace

QChar TextMatch::lowerChar(QChar c)
{
    return c.unicode() < tableEnd ? QChar(table().lower[c.unicode()]) : c.toLower();
}

QChar TextMatch::foldedChar(QChar c)
{
    return c.unicode() < tableEnd ? QChar(table().folded[c.unicode()]) : c.toLower();
}

QString TextMatch::folded(QStringView text)
{
    QString out;
    foldInto(out, text);
    return out;
}

void TextMatch::foldInto(QString& out, QStringView text)
{
    const FoldTable& t = table();
    // One output character for each input character, so a position in the folded text is the same
    // position in the text.
    out.resize(text.size());
    QChar* to = out.data();
    for (QChar c : text) {
        const char16_t u = c.unicode();
        *to++ = u < tableEnd ? QChar(t.folded[u]) : c.toLower();
    }
}

TextMatch::TextMatch(QStringView query) : folded_(folded(query))
{
    lower_.reserve(query.size());
    for (qsizetype i = 0; i < query.size(); ++i) {
        lower_ += lowerChar(query[i]);
        // For "łódź" the lower case is "łódź" and the folded form is "lodz", so exactAt_ is {0, 1,
        // 3}; for "zolty" the two forms agree and the list stays empty.
        if (lower_.back() != folded_[i])
            exactAt_.push_back(i);
    }
}

bool TextMatch::exactLettersMatch(QStringView text, qsizetype at) const
{
    for (qsizetype k : exactAt_) {
        if (lowerChar(text[at + k]) != lower_[k])
            return false;
    }
    return true;
}

bool TextMatch::matchesAt(QStringView text, qsizetype at) const
{
    // The hit must fit: at + size() may not pass the end, and an empty query never matches.
    if (isEmpty() || at < 0 || at > text.size() - size())
        return false;
    for (qsizetype k = 0; k < size(); ++k) {
        if (foldedChar(text[at + k]) != folded_[k])
            return false;
    }
    return exactLettersMatch(text, at);
}

qsizetype TextMatch::indexIn(QStringView text, QStringView folded, qsizetype from) const
{
    if (isEmpty())
        return -1;
    // `folded` must be folded(text), or positions would not line up. After a folded hit fails the
    // diacritic check, the search goes on from the next position. A negative `from` counts as 0.
    for (qsizetype at = folded.indexOf(folded_, std::max<qsizetype>(from, 0)); at >= 0;
         at = folded.indexOf(folded_, at + 1)) {
        if (exactLettersMatch(text, at))
            return at;
    }
    return -1;
}

qsizetype TextMatch::indexIn(QStringView text, qsizetype from) const
{
    const QString f = folded(text);
    return indexIn(text, f, from);
}

qsizetype TextMatch::lastIndexIn(QStringView text, QStringView folded, qsizetype before) const
{
    if (isEmpty())
        return -1;
    // The start is capped so that a hit both begins before `before` and fits: for a text of 10, a
    // query of 4 and a `before` of 20, the search starts at min(19, 6) = 6.
    qsizetype from = std::min(before - 1, folded.size() - size());
    while (from >= 0) {
        const qsizetype at = folded.lastIndexOf(folded_, from);
        if (at < 0)
            return -1;
        if (exactLettersMatch(text, at))
            return at;
        from = at - 1;
    }
    return -1;
}

} // namespace texts
