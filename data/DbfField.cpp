/*
 * Turns a layout text into DbfField values, one per semicolon-separated item, skipping empty
 * items; each gets its kind from kindOf, and offsets are left for the table to work out.
 */
#include "data/DbfField.h"

#include "data/DbfErrors.h"

#include <QStringList>

namespace data {

std::vector<DbfField> DbfField::listFrom(const QString& layout)
{
    std::vector<DbfField> fields;
    for (const QString& item : layout.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = item.simplified().split(QLatin1Char(' '));
        bool widthOk = false;
        // Starts true because decimals are optional; a missing fourth word leaves it true and
        // decimals 0.
        bool decimalsOk = true;
        DbfField f;
        f.name = words.at(0);
        f.width = words.size() > 2 ? words.at(2).toInt(&widthOk) : 0;
        f.decimals = words.size() > 3 ? words.at(3).toInt(&decimalsOk) : 0;
        // "ID N 4" passes with width 4, decimals 0 and kind SmallInt. "ID N", "ID NUM 4" or a
        // width that is not an integer throws. An item of blanks only simplifies to one empty word
        // and throws too.
        if (words.size() < 3 || words.size() > 4 || words.at(1).size() != 1 || !widthOk || !decimalsOk)
            throw DbfErrors::badLayout(item.trimmed());
        f.type = words.at(1).at(0).toLatin1();
        f.kind = kindOf(f.type, f.width, f.decimals);
        fields.push_back(f);
    }
    return fields;
}

} // namespace data
