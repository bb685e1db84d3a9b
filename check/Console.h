#pragma once

namespace check {

// Makes the terminal show the report's UTF-8 text as written: on Windows the
// console's code page is set to UTF-8; elsewhere terminals already are.
void useUtf8Console();

} // namespace check
