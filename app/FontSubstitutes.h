#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace app {

// The windows ask for fonts by the names of their design: "System",
// "MS Sans Serif", "Arial", "Arial Rounded MT Bold". Windows has them; on
// Linux (LinuxFontSubstitutes.cpp), where no font of that name is installed,
// each is drawn in the Debian font nearest to it in widths, with Polish
// letters; the pixel heights stay as designed.
//
//   Arial                 -> Liberation Sans        (fonts-liberation; metric-compatible)
//   MS Sans Serif         -> DejaVu Sans Condensed  (fonts-dejavu-extra)
//   System                -> DejaVu Sans            (fonts-dejavu-core)
//   Arial Rounded MT Bold -> Quicksand              (fonts-quicksand)
//
// A substitution maps a family, never a weight: the System font's heavy raster
// strokes have no regular-weight match, so System takes the face whose
// widths at 13 pixels match its own (a bold face would overrun the designed
// boxes by about a tenth).
//
// A substitution is installed only where the design's font is missing and
// its substitute is there: a machine with the design's own font keeps it, and
// one without the substitute leaves the choice to fontconfig, as for any name
// it does not know. ui::winFont() then names the substitute itself.
class FontSubstitutes {
public:
    struct Choice {
        QString design;
        QString family;
        bool operator==(const Choice&) const = default;
    };
    // The substitutions for a machine with these font families (letter case
    // ignored).
    static QList<Choice> choose(const QStringList& installed);
    // Call once, before the first window is built.
    static void install();
};

} // namespace app
