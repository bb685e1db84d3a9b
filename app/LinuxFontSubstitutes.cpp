/*
 * Picks and registers font substitutions. choose walks the fixed table in order and keeps a pair
 * only when the design family is absent and its substitute present, letter case ignored; install
 * collects the installed families from QFontDatabase and registers each choice with
 * QFont::insertSubstitution.
 */
#include "app/FontSubstitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace app {

namespace {
struct Substitute {
    const char* designName;
    const char* family;
};

constexpr Substitute substitutes[] = {
    {"Arial", "Liberation Sans"},
    {"MS Sans Serif", "DejaVu Sans Condensed"},
    {"System", "DejaVu Sans"},
    {"Arial Rounded MT Bold", "Quicksand"},
};
} // namespace

QList<FontSubstitutes::Choice> FontSubstitutes::choose(const QStringList& installed)
{
    const auto has = [&](const char* family) {
        return installed.contains(QString::fromLatin1(family), Qt::CaseInsensitive);
    };
    QList<Choice> chosen;
    for (const Substitute& s : substitutes) {
        // With installed {"liberation sans", "DejaVu Sans"}, Arial maps to Liberation Sans and
        // System to DejaVu Sans; MS Sans Serif is skipped because DejaVu Sans Condensed is
        // missing.
        if (!has(s.designName) && has(s.family))
            chosen.push_back({QString::fromLatin1(s.designName), QString::fromLatin1(s.family)});
    }
    return chosen;
}

void FontSubstitutes::install()
{
    // A family made by several foundries is listed once for each, as
    // "Family [Foundry]".
    QStringList installed;
    for (const QString& family : QFontDatabase::families())
        installed << family.section(QStringLiteral(" ["), 0, 0);
    for (const Choice& c : choose(installed))
        QFont::insertSubstitution(c.design, c.family);
}

} // namespace app
