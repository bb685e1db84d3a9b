#pragma once

#include <QString>
#include <QStringList>

namespace files {

// The page files of one viewer and how a tab names its file.
struct PageSet {
    QString atCreation; // the contents page as creation names it
    QString contents;   // the contents page as the "Spis" tab names it
    QString prefix;     // page n is prefix + n + ".txt"

    // The device descriptions window: Spis.Txt, U1.txt ... U20.txt.
    static PageSet descriptions();
    // The technical data window: Tspis.Txt, Dte1.txt ... Dte20.txt.
    static PageSet technicalData();

    static inline const QString contentsTab = QStringLiteral("Spis");
    // The tabs of a viewer, in order: "Spis", "1" ... "20".
    static QStringList tabCaptions();
    // The file the tab captioned `tab` loads ("Spis" exactly: the contents page).
    QString fileOfTab(const QString& tab) const;
};

} // namespace files
