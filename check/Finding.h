#pragma once

#include <QJsonObject>
#include <QString>

namespace check {

// One inconsistency of a station folder, as the report gives it: how
// grave, where (file, record counted from 1 as dBase counts, field) and
// what is wrong, in Polish, on one line.
struct Finding {
    enum class Severity { Error, Warning };

    Severity severity = Severity::Error;
    QString file;
    qint64 record = 0; // 0: the finding is about no one record
    QString field;     // empty: about no one field
    QString message;

    static Finding error(const QString& file, qint64 record, const QString& field, const QString& message);
    static Finding warning(const QString& file, qint64 record, const QString& field, const QString& message);

    bool isError() const { return severity == Severity::Error; }
    // "BŁĄD" or "UWAGA".
    QString severityText() const;
    // "BŁĄD ODCINKI.DBF rekord 5 pole CZEST: ..."
    QString line() const;
    QJsonObject json() const;

    bool operator==(const Finding&) const = default;
};

} // namespace check
