/*
 * Checks each row of the section table read by StationReader. SectionCheck is built once over all
 * rows, indexing the first row of each name and the first frequency row of each code. row() then
 * runs the per-field checks in a fixed order. The SOT class found there feeds the code and
 * transmitter checks, which skip their class comparisons when it is missing or invalid. Every
 * finding goes on the section table's file, with the row's record and the field's name.
 */
#include "check/SectionRules.h"

#include "check/Vocabulary.h"
#include "data/Conversions.h"
#include "sections/ModuleRules.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace check {

namespace {

using Section = StationRows::Section;
class SectionCheck {
public:
    SectionCheck(const StationRows& rows, std::vector<Finding>& out);
    void row(const Section& s);

private:
    void error(const Section& s, const QString& field, const QString& message)
    {
        out_.push_back(Finding::error(rows_.sectionsFile, s.record, field, message));
    }
    void warning(const Section& s, const QString& field, const QString& message)
    {
        out_.push_back(Finding::warning(rows_.sectionsFile, s.record, field, message));
    }
    void name(const Section& s);
    std::optional<int> sotClass(const Section& s);
    void code(const Section& s, std::optional<int> sot);
    void receivers(const Section& s);
    void length(const Section& s);
    void neighbours(const Section& s);
    void transmitter(const Section& s, std::optional<int> sot);

    const StationRows& rows_;
    std::vector<Finding>& out_;
    QHash<QString, const Section*> byName_; // the first row of each name
    QHash<int, int> firstNr_;               // code: NR of its first frequency row
};

SectionCheck::SectionCheck(const StationRows& rows, std::vector<Finding>& out) : rows_(rows), out_(out)
{
    // Both indexes are filled before any row is checked, so duplicate names and neighbours named
    // by later rows are found too.
    for (const Section& s : rows.sections) {
        if (!s.name.isEmpty() && !byName_.contains(s.name))
            byName_.insert(s.name, &s);
    }
    // The review window's detail link: the first row of a code in index
    // order, and equal keys stand in record order.
    for (const StationRows::Frequency& f : rows.frequencies) {
        // A frequency row without a code is skipped; a row without NR counts as variant 0.
        if (f.code && !firstNr_.contains(*f.code))
            firstNr_.insert(*f.code, f.nr.value_or(0));
    }
}

void SectionCheck::row(const Section& s)
{
    name(s);
    const std::optional<int> sot = sotClass(s);
    code(s, sot);
    receivers(s);
    length(s);
    neighbours(s);
    transmitter(s, sot);
}

void SectionCheck::name(const Section& s)
{
    const QString field = QStringLiteral("ODCINEK");
    if (s.name.trimmed().isEmpty()) {
        error(s, field, QStringLiteral("nazwa odcinka jest pusta"));
        return;
    }
    const Section* first = byName_.value(s.name);
    // Every later row with a given name gets this error, pointing at the first row; the first row
    // itself gets none. Example: if records 3 and 8 are both named A1, record 8 gets an error
    // naming record 3.
    if (first != &s)
        error(s, field,
              QStringLiteral("nazwa %1 jest już w rekordzie %2: przegląd odcinka pokaże tylko jeden z nich")
                  .arg(Vocabulary::quoted(s.name))
                  .arg(first->record));
}

// The class as the review window reads it: the text converted strictly.
std::optional<int> SectionCheck::sotClass(const Section& s)
{
    const QString field = QStringLiteral("SOT");
    const std::optional<int> sot = data::strictToInt(s.sot);
    if (!sot) {
        error(s, field,
              QStringLiteral("klasa SOT %1 nie jest liczbą: przegląd odcinka kończy się komunikatem "
                             "'%2' is not a valid integer value")
                  .arg(Vocabulary::quoted(s.sot), s.sot));
        return std::nullopt;
    }
    // A number outside the accepted classes is an error too, and nullopt is returned so the later
    // checks do not compare against it.
    if (!Vocabulary::isSotClass(sot)) {
        error(s, field,
              QStringLiteral("klasa SOT %1 nie jest ani 21, ani 22: przegląd odcinka nie poda modułów MER").arg(*sot));
        return std::nullopt;
    }
    return sot;
}

void SectionCheck::code(const Section& s, std::optional<int> sot)
{
    const QString field = QStringLiteral("CZEST");
    // The checks stop at the first failure, in this order: missing code, unknown code, class
    // mismatch, then missing frequency row.
    if (!s.czest) {
        error(s, field, QStringLiteral("kod częstotliwości nie jest podany"));
        return;
    }
    const eot::FrequencyChoice* choice = Vocabulary::choiceOfCode(s.czest);
    if (!choice) {
        error(s, field,
              QStringLiteral("kod częstotliwości %1 nie jest żadnym z kodów %2")
                  .arg(*s.czest)
                  .arg(Vocabulary::codeList()));
        return;
    }
    // The class comparison needs a valid class; when sotClass failed, only the code itself is
    // checked.
    if (sot && choice->sotClass != *sot) {
        error(s, field,
              QStringLiteral("%1 należy do klasy SOT %2, a odcinek ma klasę %3")
                  .arg(Vocabulary::codeText(*choice))
                  .arg(choice->sotClass)
                  .arg(*sot));
        return;
    }
    // Done only when the frequency table was read; otherwise every code would look missing.
    if (rows_.frequenciesRead && !firstNr_.contains(*s.czest))
        error(s, field,
              QStringLiteral("%1 nie ma wiersza w %2: przegląd odcinka pokaże puste pola i błąd")
                  .arg(Vocabulary::codeText(*choice), rows_.frequenciesFile));
}

void SectionCheck::receivers(const Section& s)
{
    const QString field = QStringLiteral("IL_ODB");
    // Example: 0 receivers is an error, 5 is a warning because it exceeds mostReceiversUsual, and
    // 1 to 4 pass.
    if (!s.receivers)
        error(s, field, QStringLiteral("liczba odbiorników nie jest podana"));
    else if (*s.receivers < 1)
        error(s, field, QStringLiteral("liczba odbiorników %1: odcinek musi mieć co najmniej jeden").arg(*s.receivers));
    else if (*s.receivers > SectionRules::mostReceiversUsual)
        warning(s, field, QStringLiteral("liczba odbiorników %1 jest nietypowo duża").arg(*s.receivers));
}

void SectionCheck::length(const Section& s)
{
    const QString field = QStringLiteral("DLUGOSC");
    // A blank length is only a warning. Text that is not a whole number, or a value of 0 or less,
    // is an error. More than longestUsual, for example 2500, is a warning.
    if (s.length.trimmed().isEmpty()) {
        warning(s, field, QStringLiteral("długość nie jest podana"));
        return;
    }
    const std::optional<int> metres = data::strictToInt(s.length);
    if (!metres)
        error(s, field,
              QStringLiteral("długość %1 nie jest całkowitą liczbą metrów").arg(Vocabulary::quoted(s.length)));
    else if (*metres <= 0)
        error(s, field, QStringLiteral("długość %1 m nie jest dodatnia").arg(*metres));
    else if (*metres > SectionRules::longestUsual)
        warning(s, field, QStringLiteral("długość %1 m jest nietypowo duża dla jednego obwodu torowego").arg(*metres));
}

void SectionCheck::neighbours(const Section& s)
{
    QSet<QString> seen;
    for (size_t n = 0; n < s.neighbours.size(); ++n) {
        const QString& other = s.neighbours[n];
        // Field names follow the column position, so the second neighbour is reported on OD_GR2.
        const QString field = QStringLiteral("OD_GR%1").arg(n + 1);
        if (other.trimmed().isEmpty())
            continue;
        // The repeat test comes before the self test, so a section naming itself twice gets one
        // self warning and then one repeat warning.
        if (seen.contains(other)) {
            warning(s, field, QStringLiteral("sąsiad %1 jest wymieniony drugi raz").arg(Vocabulary::quoted(other)));
            continue;
        }
        seen.insert(other);
        if (other == s.name) {
            warning(s, field, QStringLiteral("odcinek wymienia sam siebie jako sąsiada"));
            continue;
        }
        const Section* found = byName_.value(other);
        if (!found) {
            error(s, field, QStringLiteral("sąsiada %1 nie ma wśród odcinków").arg(Vocabulary::quoted(other)));
            continue;
        }
        // The link is expected both ways: the named neighbour's first row must list this section.
        // If it does not, the finding is only a warning.
        if (!s.name.isEmpty()
            && std::find(found->neighbours.begin(), found->neighbours.end(), s.name) == found->neighbours.end())
            warning(s, field,
                    QStringLiteral("odcinek %1 (rekord %2) nie wymienia %3 wśród swoich sąsiadów")
                        .arg(Vocabulary::quoted(other))
                        .arg(found->record)
                        .arg(Vocabulary::quoted(s.name)));
    }
}

// The review window's transmitter module, from the type, the class and
// the variant of the section's code.
void SectionCheck::transmitter(const Section& s, std::optional<int> sot)
{
    // Checked only when the class is valid, the code is known and the code has a frequency row,
    // because the module needs the variant taken from that row.
    if (!sot || !Vocabulary::choiceOfCode(s.czest) || !firstNr_.contains(*s.czest))
        return;
    // A missing NAD_EOT is passed as type 0; an empty module name means the review window would
    // show no transmitter.
    const int n = s.nadEot.value_or(0);
    if (!sections::transmitterModule(n, *sot, firstNr_.value(*s.czest)).isEmpty())
        return;
    const QString field = QStringLiteral("NAD_EOT");
    if (!s.nadEot)
        warning(s, field,
                QStringLiteral("typ EOT nadajnika nie jest podany: przegląd odcinka pokaże puste pole „Nadajnik”"));
    else
        warning(s, field,
                QStringLiteral("typ EOT nadajnika %1 przy klasie SOT %2 i wariancie %3 nie daje modułu MER: "
                               "przegląd odcinka pokaże puste pole „Nadajnik”")
                    .arg(n)
                    .arg(*sot)
                    .arg(firstNr_.value(*s.czest)));
}

} // namespace

std::vector<Finding> SectionRules::check(const StationRows& rows)
{
    std::vector<Finding> out;
    // Without a section table there are no rows to check, and StationReader has already reported
    // the failure to open it.
    if (!rows.sectionsRead)
        return out;
    SectionCheck check(rows, out);
    for (const Section& s : rows.sections)
        check.row(s);
    return out;
}

} // namespace check
