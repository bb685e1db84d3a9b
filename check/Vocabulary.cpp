/*
 * Puts the check's fixed column values into the report's wording. Frequency codes are looked up
 * through the finder's frequency table, and families through its type-group names. Roles,
 * quotations and numbers take the Polish forms the report prints.
 */
#include "check/Vocabulary.h"

#include "eot/FinderState.h"

#include <QStringList>

#include <cmath>

namespace check {

const eot::FrequencyChoice* Vocabulary::choiceOfCode(std::optional<int> code)
{
    // A blank code gives nullptr without consulting the table; after that, a negative index from
    // indexOfCodeValue means the value is no listed code.
    if (!code)
        return nullptr;
    const int index = eot::indexOfCodeValue(*code);
    return index < 0 ? nullptr : &eot::frequencyTable()[size_t(index)];
}

QString Vocabulary::codeList()
{
    QStringList codes;
    for (const eot::FrequencyChoice& c : eot::frequencyTable()) {
        // The entry with index 0 is left out, and each code text goes through toInt, so it is
        // listed as a plain integer.
        if (c.index != 0)
            codes << QString::number(QString::fromLatin1(c.code).toInt());
    }
    return codes.join(QStringLiteral(", "));
}

QString Vocabulary::codeText(const eot::FrequencyChoice& choice)
{
    return QStringLiteral("kod %1 (%2 Hz)").arg(QString::fromLatin1(choice.code).toInt()).arg(choice.hertz);
}

bool Vocabulary::isFamily(const QString& family)
{
    // Exact, case-sensitive comparison with the three names at indexes 0 to 2.
    for (int i = 0; i < 3; ++i) {
        if (family == eot::familyOfIndex(i))
            return true;
    }
    return false;
}

QString Vocabulary::familyList()
{
    QStringList families;
    for (int i = 0; i < 3; ++i)
        families << quoted(eot::familyOfIndex(i));
    return families.join(QStringLiteral(", "));
}

bool Vocabulary::isRole(const QString& role)
{
    return role == QLatin1String("N") || role == QLatin1String("O");
}

QString Vocabulary::roleText(const QString& role)
{
    if (role == QLatin1String("N"))
        return QStringLiteral("N (nadajnik)");
    if (role == QLatin1String("O"))
        return QStringLiteral("O (odbiornik)");
    // Any other role, an empty one included, is shown between quotation marks as it stands.
    return quoted(role);
}

QString Vocabulary::quoted(const QString& text)
{
    return QStringLiteral("„") + text + QStringLiteral("”");
}

QString Vocabulary::quoting(const QString& words, const QString& message)
{
    return words + QStringLiteral(": ") + message;
}

QString Vocabulary::number(double value)
{
    // The magnitude limit keeps the cast to qint64 exact, and NaN and infinities take the second
    // branch; for example, 3.0 gives "3" and 2.5 gives "2,5".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace check
