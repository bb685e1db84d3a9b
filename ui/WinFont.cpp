#include "ui/WinFont.h"

namespace ui {

QFont winFont(const QString& family, int pixelHeight, bool bold)
{
    // Asked for by the design's name, Qt would find the substitute only after
    // that name failed, and would ask fontconfig for the fallbacks of both
    // names on the way (about a millisecond each); named directly, the same
    // face is found at once.
    QFont f(QFont::substitute(family));
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    return f;
}

} // namespace ui
