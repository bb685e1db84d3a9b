/*
 * Builds findings and renders them either as a report line or as a JSON object. The factories
 * flatten the message to one line. line and json share severityText, and both leave out the record
 * when it is 0 and the field when it is empty.
 */
#include "check/Finding.h"

namespace check {

namespace {

// Messages taken from the data layer may run over several lines.
QString oneLine(QString text)
{
    // Each newline becomes a space, then leading and trailing whitespace is trimmed: "a\nb\n"
    // gives "a b".
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
}

} // namespace

Finding Finding::error(const QString& file, qint64 record, const QString& field, const QString& message)
{
    return {Severity::Error, file, record, field, oneLine(message)};
}

Finding Finding::warning(const QString& file, qint64 record, const QString& field, const QString& message)
{
    return {Severity::Warning, file, record, field, oneLine(message)};
}

QString Finding::severityText() const
{
    return isError() ? QStringLiteral("BŁĄD") : QStringLiteral("UWAGA");
}

QString Finding::line() const
{
    QString where = severityText() + QLatin1Char(' ') + file;
    // A record of 0 means the finding is about no one record, so " rekord" is not written.
    if (record > 0)
        where += QStringLiteral(" rekord %1").arg(record);
    if (!field.isEmpty())
        where += QStringLiteral(" pole ") + field;
    return where + QStringLiteral(": ") + message;
}

QJsonObject Finding::json() const
{
    QJsonObject o;
    o.insert(QStringLiteral("severity"), severityText());
    o.insert(QStringLiteral("file"), file);
    // An absent record or field becomes a JSON null rather than a missing key, so every object
    // carries the same five keys.
    o.insert(QStringLiteral("record"), record > 0 ? QJsonValue(record) : QJsonValue());
    o.insert(QStringLiteral("field"), field.isEmpty() ? QJsonValue() : QJsonValue(field));
    o.insert(QStringLiteral("message"), message);
    return o;
}

} // namespace check
