/*
 * Builds the plan module's failures: table problems get kind Database, with code Corrupt for a bad
 * row or table and NotFound when only one of the plans and markers tables exists; picture copy
 * problems get kind InOut with Io or Refused. badPicture instead keeps the code and kind of the
 * failure it wraps and puts the file and row before its text.
 */
#include "plan/PlanErrors.h"

namespace plan {

namespace {

using Code = data::Failure::Code;

data::Failure tableFailure(Code code, const QString& text)
{
    return data::Failure(code, QString::fromLatin1(data::Failure::Database), text);
}

} // namespace

data::Failure PlanErrors::badRow(const QString& file, qint64 record, const QString& why)
{
    // The row number is shown as given, after the file name and before the reason.
    return tableFailure(Code::Corrupt, QStringLiteral("%1, wiersz %2: %3").arg(file).arg(record).arg(why));
}

data::Failure PlanErrors::badTable(const QString& file, const QString& why)
{
    return tableFailure(Code::Corrupt, QStringLiteral("%1: %2").arg(file, why));
}

data::Failure PlanErrors::plansWithoutMarkers(const QString& plans, const QString& markers)
{
    // The first argument is the table that exists, the second the one missing.
    return tableFailure(Code::NotFound,
                        QStringLiteral("Jest %1, a brak %2: plany pokazane bez znaczników").arg(plans, markers));
}

data::Failure PlanErrors::markersWithoutPlans(const QString& markers, const QString& plans)
{
    return tableFailure(
        Code::NotFound,
        QStringLiteral("Jest %1, a brak %2: znaczniki pokazane na planach wbudowanych").arg(markers, plans));
}

data::Failure PlanErrors::badPicture(const QString& file, qint64 record, const data::Failure& why)
{
    return data::Failure(why.code(), why.kind(),
                         QStringLiteral("%1, wiersz %2: %3").arg(file).arg(record).arg(why.message()));
}

data::Failure PlanErrors::pictureNotCopied(const QString& from, const QString& to)
{
    return data::Failure(Code::Io, QString::fromLatin1(data::Failure::InOut),
                         QStringLiteral("Nie można skopiować obrazu %1 do %2").arg(from, to));
}

data::Failure PlanErrors::pictureNameTaken(const QString& name)
{
    return data::Failure(Code::Refused, QString::fromLatin1(data::Failure::InOut),
                         QStringLiteral("W folderze stacji jest już inny plik %1").arg(name));
}

} // namespace plan
