#pragma once

#include "ui/PrinterModule.h"

namespace testing_support {

// The printer module as this build made it.
inline ui::PrinterModule printerModule()
{
    return ui::PrinterModule({QStringLiteral(OBW_PRINTER_MODULE)});
}

} // namespace testing_support
