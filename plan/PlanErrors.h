#pragma once

#include "data/Failure.h"

#include <QString>

namespace plan {

// Every message of the station's own plan tables and of the marker editor.
class PlanErrors {
public:
    // Why a row of a plan table cannot be used; `record` counts from 1.
    static data::Failure badRow(const QString& file, qint64 record, const QString& why);
    // A plan table that cannot be read at all.
    static data::Failure badTable(const QString& file, const QString& why);
    // One of the two tables without the other.
    static data::Failure plansWithoutMarkers(const QString& plans, const QString& markers);
    static data::Failure markersWithoutPlans(const QString& markers, const QString& plans);
    // A plan's picture that cannot be shown, with the loader's own message.
    static data::Failure badPicture(const QString& file, qint64 record, const data::Failure& why);
    static data::Failure pictureNotCopied(const QString& from, const QString& to);
    static data::Failure pictureNameTaken(const QString& name);
};

} // namespace plan
