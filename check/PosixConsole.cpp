#include "check/Console.h"

namespace check {

void useUtf8Console()
{
}

} // namespace check
