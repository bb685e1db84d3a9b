/*
 * Passes one data set's signals on as its own signals of the same names, except updatingRecord,
 * which becomes updateRecord. Listeners therefore connect to the source once, whichever data set
 * it is given.
 */
#include "data/DataSource.h"

#include "data/DataSet.h"

namespace data {

DataSource::DataSource(QObject* parent) : QObject(parent)
{
}

void DataSource::receive(const std::function<void()>& receiver)
{
    if (dataSet_)
        dataSet_->receive(receiver);
}

void DataSource::setDataSet(DataSet* dataSet)
{
    // Every connection from the old data set to this source is removed, so its signals stop
    // arriving here.
    if (dataSet_)
        disconnect(dataSet_, nullptr, this, nullptr);
    dataSet_ = dataSet;
    if (!dataSet_)
        return;
    connect(dataSet_, &DataSet::dataSetChanged, this, &DataSource::dataSetChanged);
    connect(dataSet_, &DataSet::recordChanged, this, &DataSource::recordChanged);
    connect(dataSet_, &DataSet::rowsChanged, this, &DataSource::rowsChanged);
    connect(dataSet_, &DataSet::stateChanged, this, &DataSource::stateChanged);
    connect(dataSet_, &DataSet::updatingRecord, this, &DataSource::updateRecord);
    // Listeners are told about the new set at once. The emits go through notify(), so a failing
    // receiver makes setDataSet() throw.
    dataSet_->notify([this] { Q_EMIT rowsChanged(); });
    dataSet_->notify([this] { Q_EMIT dataSetChanged(); });
}

} // namespace data
