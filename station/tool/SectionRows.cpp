/*
 * Converts the rows of the section text table into value lists in the section table's layout.
 * fromTable first parses and validates every row into a Section, then builds the output rows. The
 * two passes let a neighbour be found whether its row comes before or after. A Section points at
 * its TextTable row, so the table must outlive the sections.
 */
#include "station/tool/SectionRows.h"

#include "data/Failure.h"
#include "station/tool/SourceErrors.h"

#include <QRegularExpression>

#include <algorithm>

namespace station {

namespace {

data::Failure sourceError(const TextTable& table, int line, const QString& what)
{
    return SourceErrors::atLine(table.fileName(), line, what);
}

// A blank cell gives a null QVariant (an empty field). Other text goes through toInt, so a
// non-number gives 0.
QVariant numberOrBlank(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text.toInt());
}

// "<X" and "X>": the name, and whether it lies to the west.
std::pair<QString, bool> neighbourOf(const QString& token)
{
    if (token.startsWith(QLatin1Char('<')))
        return {token.mid(1), true};
    return {token.chopped(1), false};
}

} // namespace

SectionRows::Section SectionRows::parse(const TextTable& table, const TextTable::Row& row)
{
    Section s;
    s.line = row.line;
    s.row = &row;
    s.name = table.cell(row, QStringLiteral("ODCINEK"));
    // The device number is the 4 or 6 digits after "EOT-", and only those digits are kept.
    static const QRegularExpression device(QStringLiteral("^EOT-(\\d{4}|\\d{6})$"));
    const auto match = device.match(table.cell(row, QStringLiteral("NADAJNIK")));
    if (!match.hasMatch())
        throw sourceError(table, row.line, QStringLiteral("NADAJNIK is not an EOT designation"));
    s.device = match.captured(1);
    // CZEST is padded to two digits and must equal the device's second and third digits. Example:
    // CZEST "7" becomes "07", and device "1074" has "07" there, so it is accepted.
    const QString code = table.cell(row, QStringLiteral("CZEST")).rightJustified(2, QLatin1Char('0'));
    if (s.device.mid(1, 2) != code)
        throw sourceError(table, row.line,
                          QStringLiteral("EOT-%1 does not carry the section's code %2").arg(s.device, code));
    s.neighbours = table.cell(row, QStringLiteral("GRANICZY Z")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (s.neighbours.size() > 4)
        throw sourceError(table, row.line, QStringLiteral("more than four neighbours"));
    for (const QString& n : s.neighbours) {
        // The two tests being equal means both marks or neither, so "<A>" and "A" are refused.
        if (n.startsWith(QLatin1Char('<')) == n.endsWith(QLatin1Char('>')))
            throw sourceError(table, row.line, QStringLiteral("neighbour %1 is neither <west nor east>").arg(n));
    }
    return s;
}

QVariantList SectionRows::rowOf(const TextTable& table, const Section& s, const std::vector<Section>& all)
{
    const TextTable::Row& row = *s.row;
    // The values follow the section layout: six plain fields, three per neighbour slot, E1..E4,
    // then NAD_EOT, 23 values in all.
    QVariantList out{s.name,
                     table.cell(row, QStringLiteral("SOT")),
                     numberOrBlank(table.cell(row, QStringLiteral("CZEST"))),
                     numberOrBlank(table.cell(row, QStringLiteral("IL_ODB"))),
                     table.cell(row, QStringLiteral("DLUGOSC")),
                     table.cell(row, QStringLiteral("UWAGI"))};
    QVariantList numbers;
    // There are always four slots. Unused ones get three empty strings and a null number, so every
    // row has the same length.
    for (int i = 0; i < 4; ++i) {
        if (i >= s.neighbours.size()) {
            out << QString() << QString() << QString();
            numbers << QVariant();
            continue;
        }
        const auto [name, west] = neighbourOf(s.neighbours.at(i));
        const auto it = std::find_if(all.begin(), all.end(), [&](const Section& o) { return o.name == name; });
        // The name must be one of the table's sections; the error points at the referring row's
        // line.
        if (it == all.end())
            throw sourceError(table, s.line, QStringLiteral("no section %1").arg(name));
        out << name << (west ? QStringLiteral("<") : QString()) << (west ? QString() : QStringLiteral(">"));
        numbers << QVariant(it->device.toDouble());
    }
    // Appends the four numbers one by one as the E1..E4 values.
    out << numbers;
    // NAD_EOT is the first digit of the section's own device number.
    out << QVariant(s.device.left(1).toInt());
    return out;
}

std::vector<QVariantList> SectionRows::fromTable(const TextTable& table)
{
    std::vector<Section> sections;
    for (const TextTable::Row& row : table.rows())
        sections.push_back(parse(table, row));
    std::vector<QVariantList> rows;
    for (const Section& s : sections)
        rows.push_back(rowOf(table, s, sections));
    return rows;
}

} // namespace station
