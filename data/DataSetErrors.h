#pragma once

#include "data/Failure.h"

#include <QString>

namespace data {

// Every message the data sets and their fields give, in the engine's words.
class DataSetErrors {
public:
    static Failure fieldNotFound(const QString& field);
    static Failure wrongFieldType(const QString& field);
    static Failure noIndex(const QString& table, const QString& fields);
    static Failure closed();
    static Failure isOpen();
    static Failure empty();
    static Failure readOnly();
    static Failure notEditing();
    static Failure recordNotFound();
    static Failure recordDeleted();
    static Failure changedByAnother();
    // A parameter name, prefix and all, that the statement does not hold.
    static Failure parameterNotFound(const QString& name);
    static Failure noParameterValue(const QString& name);
    // A text read as an integer (EConvertError).
    static Failure notAnInteger(const QString& text);
    static Failure invalidFloatOperation();
    // A text given to a field that cannot hold it.
    static Failure notAnIntegerFor(const QString& text, const QString& field);
    static Failure outOfRangeFor(int value, const QString& field, int low, int high);
    static Failure notAFloatFor(const QString& text, const QString& field);

private:
    static Failure database(Failure::Code code, const QString& text);
};

} // namespace data
