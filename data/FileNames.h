#pragma once

namespace data {

// Whether the system's file names ignore letter case (Windows): there a
// file found under a name may be named otherwise on the disk.
bool fileNamesIgnoreCase();

} // namespace data
