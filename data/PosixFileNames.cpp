#include "data/FileNames.h"

namespace data {

bool fileNamesIgnoreCase()
{
    return false;
}

} // namespace data
