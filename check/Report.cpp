/*
 * Turns findings into the check's output lines and exit code. Errors are counted with isError, and
 * every other finding counts as a warning, so the two counts always add up to the number of
 * findings.
 */
#include "check/Report.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace check {

namespace {

qint64 errors(const std::vector<Finding>& findings)
{
    return std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.isError(); });
}

} // namespace

QString Report::counted(qint64 n, const QString& one, const QString& few, const QString& many)
{
    // Example: 22 has units 2 and tens 22, so it takes "błędy"; 12 has tens 12, so it takes
    // "błędów"; 21 and 0 fall to the many form; only exactly 1 takes the one form.
    const qint64 tens = n % 100;
    const qint64 units = n % 10;
    const QString& word = n == 1 ? one : (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) ? few : many;
    return QString::number(n) + QLatin1Char(' ') + word;
}

QString Report::summary(const std::vector<Finding>& findings)
{
    const qint64 e = errors(findings);
    const qint64 w = qint64(findings.size()) - e;
    return QStringLiteral("Podsumowanie: %1, %2.")
        .arg(counted(e, QStringLiteral("błąd"), QStringLiteral("błędy"), QStringLiteral("błędów")),
             counted(w, QStringLiteral("uwaga"), QStringLiteral("uwagi"), QStringLiteral("uwag")));
}

int Report::exitCode(const std::vector<Finding>& findings)
{
    return errors(findings) > 0 ? 1 : 0;
}

QStringList Report::lines(const std::vector<Finding>& findings, Format format)
{
    QStringList out;
    for (const Finding& f : findings)
        out << (format == Format::Json ? compactJson(f.json()) : f.line());
    // The summary always follows the findings; in JSON it is an object carrying the summary text
    // and both counts.
    if (format == Format::Json) {
        const qint64 e = errors(findings);
        QJsonObject s;
        s.insert(QStringLiteral("summary"), summary(findings));
        s.insert(QStringLiteral("errors"), e);
        s.insert(QStringLiteral("warnings"), qint64(findings.size()) - e);
        out << compactJson(s);
    } else {
        out << summary(findings);
    }
    return out;
}

QString Report::compactJson(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace check
