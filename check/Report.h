#pragma once

#include "check/Finding.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace check {

// What obwodnik-check writes: one line per finding and a summary line,
// as text for people or as JSON Lines (one object a line) for machines.
class Report {
public:
    enum class Format { Text, Json };

    static QStringList lines(const std::vector<Finding>& findings, Format format);
    // "Podsumowanie: 1 błąd, 2 uwagi."
    static QString summary(const std::vector<Finding>& findings);
    // 0 without an error, 1 with one.
    static int exitCode(const std::vector<Finding>& findings);

    // Polish counts: 1 błąd, 2 błędy, 5 błędów.
    static QString counted(qint64 n, const QString& one, const QString& few, const QString& many);
    // One JSON Lines line: the object without spaces or line breaks.
    static QString compactJson(const QJsonObject& o);
};

} // namespace check
