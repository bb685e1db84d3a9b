/*
 * Matches Linux errno values for a missing medium or lost share.
 */
#include "data/PlatformErrors.h"

#include <cerrno>

namespace data {

bool isMissingMedium(int error)
{
    return error == ENOMEDIUM;
}

bool isLostShare(int error)
{
    return error == ESTALE || error == EHOSTDOWN;
}

} // namespace data
