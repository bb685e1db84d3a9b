#pragma once

#include <QString>

class QWidget;

namespace sections {

class AccessCodeDialog;

// An access code typed into the prompt opens one lock. The code is compared
// as a whole, letter case and blanks included; how the prompt was closed is
// not asked.
class AccessLock {
public:
    static inline const QString sectionTableCode = QStringLiteral("mewakul");
    static inline const QString programmerCode = QStringLiteral("736294");

    // Empties the prompt, shows it modally and compares what was typed with
    // `code`. A refusal shows the program's fixed refusal box and gives false.
    // Either way `asker`, the window whose command asked for the code, is
    // the active window again once the prompt (and the box) closed: the
    // prompt belongs to the main window, which would take its place.
    static bool open(AccessCodeDialog& prompt, const QString& code, QWidget* asker);
};

} // namespace sections
