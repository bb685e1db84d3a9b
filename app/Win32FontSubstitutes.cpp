#include "app/FontSubstitutes.h"

namespace app {

// Windows has the fonts of the design itself.
QList<FontSubstitutes::Choice> FontSubstitutes::choose(const QStringList&)
{
    return {};
}

void FontSubstitutes::install()
{
}

} // namespace app
