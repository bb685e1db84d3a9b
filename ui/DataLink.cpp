/*
 * Binds a control to a data source and a field by name. setDataSource drops the connections to the
 * old source, then connects the new source's signals to the three callbacks, each passed through
 * the source's receive. The data set, the field, its text and whether it can change are looked up
 * anew on each call.
 */
#include "ui/DataLink.h"

#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"

namespace ui {

DataLink::DataLink(QObject* owner) : QObject(owner)
{
}

void DataLink::setDataSource(data::DataSource* source, const QString& fieldName)
{
    // Without this, the old source would go on calling this link.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    fieldName_ = fieldName;
    if (!source_)
        return;
    // The calls run through the source: a control's failure (a text its
    // field refuses at a post) reaches the call that changed the data set.
    const auto run = [source](const std::function<void()>& call) {
        // The callbacks are read when a signal fires, so they may be set after setDataSource; an
        // unset one is skipped.
        if (call)
            source->receive(call);
    };
    connect(source, &data::DataSource::dataSetChanged, this, [this, run] { run(onChange); });
    connect(source, &data::DataSource::recordChanged, this, [this, run](data::Field* f) {
        // A change to one field calls onChange only when it is the bound field, found by name.
        if (f == field())
            run(onChange);
    });
    connect(source, &data::DataSource::stateChanged, this, [this, run] { run(onStateChange); });
    connect(source, &data::DataSource::updateRecord, this, [this, run] { run(onUpdateRecord); });
}

data::DataSet* DataLink::dataSet() const
{
    return source_ ? source_->dataSet() : nullptr;
}

data::Field* DataLink::field() const
{
    data::DataSet* set = dataSet();
    // An empty field name gives no field.
    return set && !fieldName_.isEmpty() ? set->findField(fieldName_) : nullptr;
}

QString DataLink::displayText() const
{
    data::Field* f = field();
    return f && f->dataSet()->isActive() ? f->asString() : QString();
}

bool DataLink::canModify() const
{
    data::DataSet* set = dataSet();
    return set && set->isActive() && set->canModify();
}

} // namespace ui
