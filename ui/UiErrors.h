#pragma once

#include "data/Failure.h"

#include <QString>

namespace ui {

// Every message of the printouts the windows make.
class UiErrors {
public:
    static data::Failure cannotSave(const QString& path, const QString& why);
    static data::Failure cannotStartPrint();
    static data::Failure cannotStartPage();
    static data::Failure printFailed();
    static data::Failure noPrinterModule(const QString& file, const QString& why);
};

} // namespace ui
