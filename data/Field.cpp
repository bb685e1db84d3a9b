/*
 * Wraps one column of a data set: the field reads its value from its owner by column index and
 * writes back through the owner, converting between text, integers and floats on the way. A field
 * whose column is below zero has no value, so it is null and shows as empty text. Text a user
 * types is checked by kind: SmallInt takes only integers from -32768 to 32767, Float and Other
 * take what parseFloat reads.
 */
#include "data/Field.h"

#include "data/Conversions.h"
#include "data/DataSet.h"
#include "data/DataSetErrors.h"

#include <QLocale>

namespace data {

Field::Field(DataSet* owner, QString name, FieldKind kind, int size, QString displayLabel, int displayWidth)
    : owner_(owner),
      name_(std::move(name)),
      kind_(kind),
      size_(size),
      label_(std::move(displayLabel)),
      displayWidth_(displayWidth)
{
}

int Field::displayWidth() const
{
    // A width given at construction wins; otherwise text shows as many characters as its size,
    // SmallInt six and every other kind ten.
    if (displayWidth_ > 0)
        return displayWidth_;
    switch (kind_) {
    case FieldKind::Text: return size_;
    case FieldKind::SmallInt: return 6;
    default: return 10;
    }
}

QVariant Field::value() const
{
    if (column_ < 0)
        return {};
    return owner_->columnValue(column_);
}

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

int Field::asInteger() const
{
    const QVariant v = value();
    // A text field's value must read as an integer or notAnInteger is thrown; number fields give 0
    // for null instead.
    if (kind_ == FieldKind::Text) {
        const QString text = v.toString();
        const std::optional<int> n = strictToInt(text);
        if (!n)
            throw DataSetErrors::notAnInteger(text);
        return *n;
    }
    if (!v.isValid() || v.isNull())
        return 0;
    if (kind_ == FieldKind::SmallInt)
        return v.toInt();
    // A nullopt from roundHalfEven raises invalidFloatOperation rather than returning a value.
    const std::optional<int> n = roundHalfEven(v.toDouble());
    if (!n)
        throw DataSetErrors::invalidFloatOperation();
    return *n;
}

QString Field::asString() const
{
    // Formats the owner's shown value, not the one value() returns.
    return column_ < 0 ? QString() : displayText(owner_->shownColumnValue(column_));
}

QString Field::displayText(FieldKind kind, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QString)
        return v.toString(); // a text, or what stands for a number that cannot be read
    switch (kind) {
    case FieldKind::Text: return v.toString();
    case FieldKind::SmallInt: return QString::number(v.toInt());
    case FieldKind::Float: return formatFloat(v.toDouble());
    case FieldKind::Other: break;
    }
    return v.toString();
}

void Field::setValue(const QVariant& v)
{
    owner_->setColumnValue(this, v);
}

void Field::setAsString(const QString& text)
{
    // Empty text stores null rather than failing the conversion for the field's kind.
    if (text.isEmpty()) {
        setValue(QVariant());
        return;
    }
    switch (kind_) {
    // Longer text is cut to the field's size: with size 3, ABCDE is stored as ABC.
    case FieldKind::Text: setValue(text.left(size_)); return;
    case FieldKind::SmallInt: {
        const std::optional<int> n = strictToInt(text);
        if (!n)
            throw DataSetErrors::notAnIntegerFor(text, displayName());
        // Checked before setValue, so 40000 raises outOfRangeFor and the field keeps its old
        // value.
        if (*n < -32768 || *n > 32767)
            throw DataSetErrors::outOfRangeFor(*n, displayName(), -32768, 32767);
        setValue(*n);
        return;
    }
    case FieldKind::Float:
    case FieldKind::Other: {
        const std::optional<double> d = parseFloat(text);
        if (!d)
            throw DataSetErrors::notAFloatFor(text, displayName());
        setValue(*d);
        return;
    }
    }
}

bool Field::isValidChar(QChar c) const
{
    switch (kind_) {
    case FieldKind::Text:
    case FieldKind::Other: return true;
    case FieldKind::SmallInt: return c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-');
    case FieldKind::Float: {
        // The system locale's decimal point is accepted besides '.', so under a comma locale both
        // characters pass.
        const QLocale locale = QLocale::system();
        return c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('E')
            || c == QLatin1Char('e') || c == QLatin1Char('.') || c == locale.decimalPoint().front();
    }
    }
    // Reached only by a kind value outside the four the switch names.
    return true;
}

} // namespace data
