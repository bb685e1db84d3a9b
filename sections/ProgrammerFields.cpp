/*
 * Declares the frequency and module tables' columns for the programmer's entry window, and names
 * the key columns by which each table's rows are told apart.
 */
#include "sections/ProgrammerFields.h"

#include "data/DataSet.h"

namespace sections {

QStringList frequencyKeyFields()
{
    // The key order differs from the declared column order: EOT, SOT, C_OZN, not EOT, SOT, NR and
    // so on.
    return {QStringLiteral("EOT"), QStringLiteral("SOT"), QStringLiteral("C_OZN")};
}

QStringList moduleKeyFields()
{
    return {QStringLiteral("SOT"), QStringLiteral("R"), QStringLiteral("EOT")};
}

void declareFrequencyEntryFields(data::DataSet& t)
{
    using data::FieldKind;
    // Text columns give their length in the size argument, while the numeric kinds pass 0. The
    // string and the last number are the grid label and width, an empty string leaving the label
    // unset.
    t.addField(QStringLiteral("EOT"), FieldKind::Text, 3, QString(), 4);
    t.addField(QStringLiteral("SOT"), FieldKind::SmallInt, 0, QString(), 4);
    t.addField(QStringLiteral("NR"), FieldKind::SmallInt, 0, QString(), 4);
    t.addField(QStringLiteral("C_OZN"), FieldKind::SmallInt, 0, QStringLiteral("Symb"), 6);
    t.addField(QStringLiteral("CZESTOTL"), FieldKind::Float, 0, QStringLiteral("Częstotl"), 8);
    t.addField(QStringLiteral("KOLOR"), FieldKind::Text, 20, QString(), 14);
}

void declareModuleEntryFields(data::DataSet& t)
{
    using data::FieldKind;
    t.addField(QStringLiteral("SOT"), FieldKind::SmallInt, 0, QString(), 5);
    t.addField(QStringLiteral("TYP"), FieldKind::Float, 0, QString(), 10);
    t.addField(QStringLiteral("R"), FieldKind::Text, 1, QString(), 2);
    // EOT and UWAGI pass no label or width, so they take addField's defaults.
    t.addField(QStringLiteral("EOT"), FieldKind::Text, 3);
    t.addField(QStringLiteral("UWAGI"), FieldKind::Text, 20);
}

} // namespace sections
