#include "data/PlatformErrors.h"

namespace data {

// Win32FileSystem reports an empty drive as ENXIO and a lost share as
// ENOTCONN, which every system names.
bool isMissingMedium(int)
{
    return false;
}

bool isLostShare(int)
{
    return false;
}

} // namespace data
