/*
 * Makes nothing and always reports false.
 */
#include "tests/support/NamedPipe.h"

namespace testing_support {

bool makeNamedPipe(const QString&)
{
    return false;
}

} // namespace testing_support
