/*
 * Switches the console's output code page to UTF-8 for the report's letters.
 */
#include "check/Console.h"

#include <windows.h>

namespace check {

void useUtf8Console()
{
    SetConsoleOutputCP(CP_UTF8);
}

} // namespace check
