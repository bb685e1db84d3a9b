/*
 * Turns a plan description into drawable parts and answers geometric questions about it. parse
 * drops blank lines and lines starting with '#', splits every other line into words and hands them
 * to command. command dispatches on the first word and either sets the size or appends to one of
 * the public vectors. Only after all lines are read is a missing or empty size refused. The
 * queries then work on the parsed tracks: distanceTo measures against one section's polylines,
 * sectionNear compares every section, and sectionsAtJoints matches track ends against joints.
 */
#include "station/tool/PlanScript.h"

#include "data/Failure.h"
#include "station/tool/SourceErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace station {

namespace {

data::Failure scriptError(const QString& file, int line, const QString& what)
{
    return SourceErrors::atLine(file, line, what);
}

// Words of a line; a double-quoted run is one word without its quotes.
QStringList wordsOf(const QString& line)
{
    QStringList words;
    QString word;
    bool quoted = false;
    // `any` marks that a word was started, so a bare "" still gives an empty word. Quotes only
    // toggle grouping and never split: `a"b c"d` is the single word `ab cd`. An unclosed quote
    // runs to the end of the line.
    bool any = false;
    for (QChar c : line) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (c.isSpace() && !quoted) {
            if (any)
                words << word;
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any)
        words << word;
    return words;
}

// The projection parameter t is clamped to [0,1], so a point beyond an end measures to that end.
// Example: a=(0,0), b=(10,0), p=(13,4) gives t=1.3, clamped to 1, so the distance is to (10,0),
// which is 5. A zero-length segment gives t=0, the distance to a.
double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double len2 = QPointF::dotProduct(d, d);
    const double t = len2 == 0 ? 0 : std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0);
    return QLineF(p, a + t * d).length();
}

} // namespace

// An unopenable file becomes a cannotRead failure. The contents are decoded as UTF-8, and messages
// name only the file, not its directory.
PlanScript PlanScript::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SourceErrors::cannotRead(path, file.errorString());
    return parse(QString::fromUtf8(file.readAll()), QFileInfo(path).fileName());
}

PlanScript PlanScript::parse(const QString& text, const QString& fileName)
{
    PlanScript plan;
    // Lines are split on '\n' only. trimmed() also removes a trailing '\r', so CRLF files parse
    // the same.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        plan.command(wordsOf(line), i + 1, fileName);
    }
    // A default QSize is invalid and counts as empty. A size line whose width or height is zero or
    // not a number (toInt gives 0) is refused here too. The error is reported at the line count.
    if (plan.size.isEmpty())
        throw scriptError(fileName, int(lines.size()), QStringLiteral("no size"));
    return plan;
}

void PlanScript::command(const QStringList& words, int line, const QString& fileName)
{
    // parse only passes non-blank trimmed lines, and wordsOf returns at least one word for these.
    const QString& name = words.first();
    // Accepts exactly "x,y" with two integers: "12,30" gives (12,30), while "12" and "1,2,3" are
    // refused. A missing word reads as empty and is refused as well.
    auto point = [&](int i) {
        const QStringList xy = words.value(i).split(QLatin1Char(','));
        bool okX = false;
        bool okY = false;
        const QPoint p(xy.value(0).toInt(&okX), xy.value(1).toInt(&okY));
        if (xy.size() != 2 || !okX || !okY)
            throw scriptError(fileName, line, QStringLiteral("'%1' is not a point x,y").arg(words.value(i)));
        return p;
    };
    // n counts the command word too, so the message reports n-1 arguments.
    auto count = [&](int n) {
        if (words.size() != n)
            throw scriptError(fileName, line, QStringLiteral("%1 takes %2 words").arg(name).arg(n - 1));
    };
    // Returns true for the first of the two allowed words and refuses any other word.
    auto either = [&](int i, const char* yes, const char* no) {
        if (words.value(i) != QLatin1String(yes) && words.value(i) != QLatin1String(no))
            throw scriptError(fileName, line, QStringLiteral("'%1' is neither %2 nor %3").arg(words.value(i), yes, no));
        return words.value(i) == QLatin1String(yes);
    };
    if (name == QLatin1String("size")) {
        count(3);
        size = QSize(words.at(1).toInt(), words.at(2).toInt());
    } else if (name == QLatin1String("track") || name == QLatin1String("siding")) {
        // "track" names its section in word 1, and its points start at word 2. "siding" has no
        // section, so its points start at word 1. Either one needs two points, which is 4 or 3
        // words.
        const bool section = name == QLatin1String("track");
        const int first = section ? 2 : 1;
        if (words.size() < first + 2)
            throw scriptError(fileName, line, QStringLiteral("a track needs two points at least"));
        Track t;
        t.section = section ? words.at(1) : QString();
        for (int i = first; i < words.size(); ++i)
            t.points << point(i);
        tracks.push_back(t);
    } else if (name == QLatin1String("joint")) {
        count(2);
        joints.push_back(point(1));
    } else if (name == QLatin1String("turnout")) {
        // The optional fourth word is the number's shift. It defaults to 0, and a non-number also
        // gives 0.
        if (words.size() != 4 && words.size() != 5)
            throw scriptError(fileName, line, QStringLiteral("turnout takes 3 or 4 words"));
        turnouts.push_back(
            {point(1), words.at(2), either(3, "above", "below"), words.value(4, QStringLiteral("0")).toInt()});
    } else if (name == QLatin1String("signal")) {
        count(5);
        signalPosts.push_back({point(1), words.at(2), either(3, "right", "left"), either(4, "above", "below")});
    } else if (name == QLatin1String("buffer")) {
        count(3);
        buffers.push_back({point(1), either(2, "right", "left")});
    } else if (name == QLatin1String("name")) {
        count(3);
        // "name TEXT x,y": the text comes first, and it is stored at scale 2 in the colour "name".
        texts.push_back({point(2), 2, QStringLiteral("name"), words.at(1)});
    } else if (name == QLatin1String("text")) {
        count(5);
        texts.push_back({point(1), words.at(2).toInt(), words.at(3), words.at(4)});
    } else if (name == QLatin1String("platform") || name == QLatin1String("rect")) {
        count(name == QLatin1String("rect") ? 4 : 3);
        // A box spans the two points as top-left and bottom-right corners. For "rect" the kind is
        // the colour in word 3; for "platform" it is the word "platform".
        boxes.push_back({QRect(point(1), point(2)), name == QLatin1String("rect") ? words.at(3) : name});
    } else if (name == QLatin1String("legend")) {
        count(2);
        legends.push_back(point(1));
    } else {
        throw scriptError(fileName, line, QStringLiteral("unknown command %1").arg(name));
    }
}

// Only tracks whose section equals `section` count, so an empty name measures the sidings. When
// nothing matches, the result stays at the largest double.
double PlanScript::distanceTo(QPointF p, const QString& section) const
{
    double best = std::numeric_limits<double>::max();
    for (const Track& t : tracks) {
        if (t.section != section)
            continue;
        for (qsizetype i = 0; i + 1 < t.points.size(); ++i)
            best = std::min(best, distanceToSegment(p, t.points.at(i), t.points.at(i + 1)));
    }
    return best;
}

// Ties go to the later section, because of the <=. sections() leaves out empty names, so a siding
// is never returned. Example: with within 5, sections at distances 7 and 3 give the second; at 7
// and 6, the result is empty.
QString PlanScript::sectionNear(QPointF p, double within) const
{
    QString nearest;
    double best = within;
    for (const QString& s : sections()) {
        const double d = distanceTo(p, s);
        if (d <= best) {
            best = d;
            nearest = s;
        }
    }
    return nearest;
}

// Only polyline endpoints count; a track passing through a joint at an interior vertex does not.
// Sidings appear as "-", once per joint. The result runs parallel to joints, and a joint with no
// track ending on it gets an empty list.
std::vector<QStringList> PlanScript::sectionsAtJoints() const
{
    std::vector<QStringList> out;
    for (const QPoint& j : joints) {
        QStringList meeting;
        for (const Track& t : tracks) {
            if (t.points.first() != j && t.points.last() != j)
                continue;
            const QString s = t.section.isEmpty() ? QStringLiteral("-") : t.section;
            if (!meeting.contains(s))
                meeting << s;
        }
        out.push_back(meeting);
    }
    return out;
}

// Non-empty section names, in the order they first appear, without duplicates.
QStringList PlanScript::sections() const
{
    QStringList out;
    for (const Track& t : tracks) {
        if (!t.section.isEmpty() && !out.contains(t.section))
            out << t.section;
    }
    return out;
}

} // namespace station
