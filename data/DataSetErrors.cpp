/*
 * Builds every Failure that the data sets and their fields raise. Most go through database(),
 * which gives them the Database category plus a code: NotFound, Binding, Refused or Convert.
 * notAnInteger and invalidFloatOperation instead carry the Convert category. Names and values
 * enter the messages through QString::arg.
 */
#include "data/DataSetErrors.h"

namespace data {

Failure DataSetErrors::database(Failure::Code code, const QString& text)
{
    // The category comes from the Failure::Database constant, read as Latin-1.
    return Failure(code, QString::fromLatin1(Failure::Database), text);
}

Failure DataSetErrors::fieldNotFound(const QString& field)
{
    return database(Failure::Code::NotFound, QStringLiteral("Field '%1' not found").arg(field));
}

Failure DataSetErrors::wrongFieldType(const QString& field)
{
    return database(Failure::Code::Binding, QStringLiteral("Field '%1' is not of the expected type").arg(field));
}

Failure DataSetErrors::noIndex(const QString& table, const QString& fields)
{
    // The two-argument arg() fills %1 and %2 in one pass, so a '%' inside a table name is not
    // taken for a placeholder.
    return database(Failure::Code::Binding,
                    QStringLiteral("Table '%1' has no index for fields '%2'").arg(table, fields));
}

Failure DataSetErrors::closed()
{
    return database(Failure::Code::Refused, QStringLiteral("Cannot perform this operation on a closed dataset"));
}

Failure DataSetErrors::isOpen()
{
    return database(Failure::Code::Refused, QStringLiteral("Cannot perform this operation on an open dataset"));
}

Failure DataSetErrors::empty()
{
    return database(Failure::Code::Refused, QStringLiteral("Cannot perform this operation on an empty dataset"));
}

Failure DataSetErrors::readOnly()
{
    return database(Failure::Code::Refused, QStringLiteral("Cannot modify a read-only dataset"));
}

Failure DataSetErrors::notEditing()
{
    return database(Failure::Code::Refused, QStringLiteral("Dataset not in edit or insert mode"));
}

Failure DataSetErrors::recordNotFound()
{
    return database(Failure::Code::NotFound, QStringLiteral("Record not found"));
}

Failure DataSetErrors::recordDeleted()
{
    return database(Failure::Code::NotFound, QStringLiteral("Record/Key deleted."));
}

Failure DataSetErrors::changedByAnother()
{
    return database(Failure::Code::Refused,
                    QStringLiteral("Couldn't perform the edit because another user changed the record"));
}

Failure DataSetErrors::parameterNotFound(const QString& name)
{
    return database(Failure::Code::NotFound, QStringLiteral("Parameter '%1' not found").arg(name));
}

Failure DataSetErrors::noParameterValue(const QString& name)
{
    return database(Failure::Code::NotFound, QStringLiteral("No value for parameter '%1'").arg(name));
}

Failure DataSetErrors::notAnInteger(const QString& text)
{
    // Unlike the rest, these two conversion messages carry the Convert category rather than
    // Database.
    return Failure(Failure::Code::Convert, QString::fromLatin1(Failure::Convert),
                   QStringLiteral("'%1' is not a valid integer value").arg(text));
}

Failure DataSetErrors::invalidFloatOperation()
{
    return Failure(Failure::Code::Convert, QString::fromLatin1(Failure::Convert),
                   QStringLiteral("Invalid floating point operation"));
}

Failure DataSetErrors::notAnIntegerFor(const QString& text, const QString& field)
{
    // The field's name is part of the message, unlike notAnInteger().
    return database(Failure::Code::Convert,
                    QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(text, field));
}

Failure DataSetErrors::outOfRangeFor(int value, const QString& field, int low, int high)
{
    // The numbers become text first, so the four-string arg() fills every placeholder in one pass.
    // For example, 70000, 'Qty', -32768 and 32767 give "70000 is not a valid value for field
    // 'Qty'. The allowed range is -32768 to 32767".
    return database(Failure::Code::Convert,
                    QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                        .arg(QString::number(value), field, QString::number(low), QString::number(high)));
}

Failure DataSetErrors::notAFloatFor(const QString& text, const QString& field)
{
    return database(Failure::Code::Convert,
                    QStringLiteral("'%1' is not a valid floating point value for field '%2'").arg(text, field));
}

} // namespace data
