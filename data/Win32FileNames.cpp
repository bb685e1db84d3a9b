#include "data/FileNames.h"

namespace data {

bool fileNamesIgnoreCase()
{
    return true;
}

} // namespace data
