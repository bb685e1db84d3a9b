#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace texts {

// What "find" calls a match. Letter case never counts. A letter typed
// without its diacritic stands for the letter with or without it ("zolty"
// finds "żółty"), since people type without them; a letter typed with its
// diacritic stands for exactly that letter ("łódź" finds "ŁÓDŹ", not
// "lodz"). Each character of the text matches one of the query, so a hit
// has the query's length.
class TextMatch {
public:
    explicit TextMatch(QStringView query);

    bool isEmpty() const { return folded_.isEmpty(); }
    qsizetype size() const { return folded_.size(); }

    // The first hit starting at or after `from`, -1 when there is none.
    // `folded` is folded(text), made once for many searches of one text.
    qsizetype indexIn(QStringView text, QStringView folded, qsizetype from = 0) const;
    qsizetype indexIn(QStringView text, qsizetype from = 0) const;
    // The last hit starting before `before`, -1 when there is none.
    qsizetype lastIndexIn(QStringView text, QStringView folded, qsizetype before) const;
    bool matchesAt(QStringView text, qsizetype at) const;

    // Lower case without diacritics, one character for one: "Żółw" gives "zolw".
    static QString folded(QStringView text);
    // The same into `out`, whose storage is reused from line to line.
    static void foldInto(QString& out, QStringView text);
    static QChar foldedChar(QChar c);
    static QChar lowerChar(QChar c);

private:
    bool exactLettersMatch(QStringView text, qsizetype at) const;

    QString folded_;
    QString lower_;
    std::vector<qsizetype> exactAt_; // where the query has a letter with its diacritic
};

} // namespace texts
