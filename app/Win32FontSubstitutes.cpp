#include "app/FontSubstitutes.h"

namespace app {

// Windows has the fonts of the design itself.
void FontSubstitutes::install()
{
}

} // namespace app
