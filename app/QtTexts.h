#pragma once

#include <QString>
#include <QStringList>

class QTranslator;

namespace app {

// The texts Qt itself draws (the file chooser, the print dialog, the edit
// boxes' right-click menus, the names of keys) in Polish, whatever the
// machine's locale: Qt's own translation catalogue qtbase_pl.qm (Debian's
// qt6-translations-l10n). The program's texts are Polish already and are
// no translation's business; texts of the design that Qt would translate
// (a message box's "OK" and "Cancel") are set by the windows themselves.
class QtTexts {
public:
    static inline const QString catalogue = QStringLiteral("qtbase_pl.qm");

    // Where the catalogue is looked for, in order: Qt's translations folder,
    // then "translations" beside the program, where a Windows build ships it.
    static QStringList folders();
    // Loads the catalogue from the first of `from` that has it into
    // `translator`; false when none has it, and Qt's texts stay English.
    static bool load(QTranslator& translator, const QStringList& from = folders());
};

} // namespace app
