/*
 * Checks the frequency table in three passes that all append errors to one vector. First come
 * per-row checks against the fixed code table reached through Vocabulary. Then a search for rows
 * repeating a family, class and code. Last, and only when the module table was read too, comes a
 * search for devices in DeviceNeed::all that have a module but no frequency row. Nothing runs when
 * the frequency table itself was not read.
 */
#include "check/FrequencyRules.h"

#include "check/DeviceNeed.h"
#include "check/Vocabulary.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace check {

namespace {

using Frequency = StationRows::Frequency;

// Each check adds its own error, so one row can give several findings. The SOT and frequency
// checks compare against the matched choice, so they run only when the code is a known one.
void rowFindings(const StationRows& rows, const Frequency& f, std::vector<Finding>& out)
{
    const QString& file = rows.frequenciesFile;
    const auto error = [&](const char* field, const QString& message) {
        out.push_back(Finding::error(file, f.record, QString::fromLatin1(field), message));
    };
    if (!Vocabulary::isFamily(f.family))
        error("EOT",
              QStringLiteral("rodzina EOT %1 nie jest żadną z %2")
                  .arg(Vocabulary::quoted(f.family), Vocabulary::familyList()));
    // A missing NR and a non-positive NR get different messages. Zero and negative values both
    // count as not positive.
    if (!f.nr)
        error("NR", QStringLiteral("numer wariantu nie jest podany: wyszukiwarka EOT pokaże wariant 0"));
    else if (*f.nr < 1)
        error("NR", QStringLiteral("numer wariantu %1 nie jest dodatni").arg(*f.nr));
    const eot::FrequencyChoice* choice = Vocabulary::choiceOfCode(f.code);
    if (!choice) {
        error("C_OZN",
              f.code ? QStringLiteral("kod częstotliwości %1 nie jest żadnym z kodów %2")
                           .arg(*f.code)
                           .arg(Vocabulary::codeList())
                     : QStringLiteral("kod częstotliwości nie jest podany"));
        // Without a known choice there is no class or frequency to compare against, so the row
        // ends here after its C_OZN error.
        return;
    }
    // An empty SOT compares unequal to the choice's class, as an empty std::optional does with any
    // value, and is reported as "pustą".
    if (f.sot != choice->sotClass)
        error("SOT",
              QStringLiteral("%1 należy do klasy SOT %2, a wiersz ma klasę %3")
                  .arg(Vocabulary::codeText(*choice))
                  .arg(choice->sotClass)
                  .arg(f.sot ? QString::number(*f.sot) : QStringLiteral("pustą")));
    if (!f.hertz)
        error("CZESTOTL", QStringLiteral("częstotliwość nie jest podana"));
    else if (*f.hertz != choice->hertz)
        error("CZESTOTL",
              QStringLiteral("częstotliwość %1 Hz nie jest częstotliwością kodu %2 (%3 Hz)")
                  .arg(Vocabulary::number(*f.hertz))
                  .arg(*f.code)
                  .arg(choice->hertz));
}

// The second and later rows of one family, class and code: the finder
// takes whichever comes first.
void duplicateFrequencies(const StationRows& rows, std::vector<Finding>& out)
{
    QHash<QString, qint64> first;
    for (const Frequency& f : rows.frequencies) {
        // Rows without a code are skipped here. rowFindings has already reported them.
        if (!f.code)
            continue;
        // The key is family, class and code joined by "|": family "9", SOT 21 and code 150 give
        // "9|21|150". An empty SOT becomes -1, so rows with an empty SOT and the same family and
        // code match each other.
        const QString key = f.family + QLatin1Char('|') + QString::number(f.sot.value_or(-1)) + QLatin1Char('|')
            + QString::number(*f.code);
        // The first row of a key only records its record number. Each later one is reported
        // against that first row: with three equal rows, the second and third both name the first
        // row's record.
        if (!first.contains(key)) {
            first.insert(key, f.record);
            continue;
        }
        out.push_back(Finding::error(
            rows.frequenciesFile, f.record, QStringLiteral("C_OZN"),
            QStringLiteral("rodzina %1, klasa SOT %2 i kod %3 mają już wiersz w rekordzie %4: "
                           "wyszukiwarka EOT weźmie tylko jeden z nich")
                .arg(Vocabulary::quoted(f.family), f.sot ? QString::number(*f.sot) : QStringLiteral("pusta"))
                .arg(*f.code)
                .arg(first.value(key))));
    }
}

// A module counts only when its type is given. The code is not compared, because module rows carry
// no code.
bool hasModule(const StationRows& rows, const DeviceNeed& need)
{
    return std::any_of(rows.modules.begin(), rows.modules.end(), [&](const StationRows::Module& m) {
        return m.sot == need.sot && m.role == need.role && m.family == need.family && m.typ;
    });
}

// A device whose module the module table names needs its variant too;
// one without a module is reported there, not once more here.
void missingVariants(const StationRows& rows, std::vector<Finding>& out)
{
    // Needs already reported are matched by class, code and family without the role, since a
    // frequency row has no role. A transmitter and a receiver that need the same row therefore
    // give one finding.
    std::vector<const DeviceNeed*> reported;
    for (const DeviceNeed& need : DeviceNeed::all()) {
        if (!hasModule(rows, need))
            continue;
        const auto same = [&](const DeviceNeed* n) {
            return n->sot == need.sot && n->code == need.code && n->family == need.family;
        };
        if (std::any_of(reported.begin(), reported.end(), same))
            continue;
        const bool found = std::any_of(rows.frequencies.begin(), rows.frequencies.end(), [&](const Frequency& f) {
            return f.sot == need.sot && f.code == need.code && f.family == need.family;
        });
        if (found)
            continue;
        reported.push_back(&need);
        const eot::FrequencyChoice* choice = Vocabulary::choiceOfCode(need.code);
        // Record 0 and an empty field, because the finding is about a row that is not there. The
        // example designation comes from DeviceNeed.
        out.push_back(Finding::error(rows.frequenciesFile, 0, QString(),
                                     QStringLiteral("brak wiersza rodziny %1, klasy SOT %2 i kodu %3 (%4 Hz): "
                                                    "wyszukiwarka EOT pokaże wariant 0 (np. dla %5)")
                                         .arg(Vocabulary::quoted(need.family))
                                         .arg(need.sot)
                                         .arg(need.code)
                                         .arg(choice->hertz)
                                         .arg(need.example)));
    }
}

} // namespace

std::vector<Finding> FrequencyRules::check(const StationRows& rows)
{
    std::vector<Finding> out;
    // When the table could not be read there are no rows to judge, and the result is empty.
    if (!rows.frequenciesRead)
        return out;
    for (const Frequency& f : rows.frequencies)
        rowFindings(rows, f, out);
    duplicateFrequencies(rows, out);
    // The variant search needs the module table, since only devices with a module are required to
    // have a row.
    if (rows.modulesRead)
        missingVariants(rows, out);
    return out;
}

} // namespace check
