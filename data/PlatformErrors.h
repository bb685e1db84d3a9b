#pragma once

namespace data {

// Errors that only some systems name. A file layer of a system without
// them reports these cases with the error numbers every system has.
// A medium that is not there (an empty drive).
bool isMissingMedium(int error);
// A network share or its host gone away under an open file.
bool isLostShare(int error);

} // namespace data
