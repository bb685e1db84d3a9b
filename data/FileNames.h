#pragma once

#include <QString>
#include <QStringList>

namespace data {

// Whether the system's file names ignore letter case (Windows): there a
// file found under a name may be named otherwise on the disk.
bool fileNamesIgnoreCase();

// The names of the entries in `folder` that are `name` in any letters, as
// the folder gives them and in its order; none where it cannot be read.
QStringList namesIgnoringCase(const QString& folder, const QString& name);

} // namespace data
