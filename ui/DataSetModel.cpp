/*
 * Presents a data source's data set as a flat Qt table model. keys_ holds the row keys the view
 * has been told, and rowOfKey_ maps each key to its present place in the data set, so a model row
 * reaches its data set row in two steps. setDataSource resets both and subscribes to the source,
 * with every handler passed through source->receive. On a change of rows, followRows rebuilds the
 * map, may give a row being inserted its posted record's key, then tells the view the removals and
 * insertions from rowSteps, or resets when there are none. Verbs go through run and write only to
 * the data set.
 */
#include "ui/DataSetModel.h"

#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"
#include "ui/Handler.h"
#include "ui/RowSteps.h"

#include <algorithm>
#include <unordered_set>

namespace ui {

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent)
{
}

void DataSetModel::setDataSource(data::DataSource* source)
{
    // The reset brackets the change of source, so views drop their indexes before keys_ and
    // rowOfKey_ are rebuilt.
    beginResetModel();
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    // Both are built from one list, so at first each key maps to its own place: keys {7,3} give
    // 7→0 and 3→1.
    keys_ = dataSet() ? dataSet()->rowKeys() : std::vector<qint64>();
    rowOfKey_.clear();
    for (int i = 0; i < int(keys_.size()); ++i)
        rowOfKey_[keys_[size_t(i)]] = i;
    endResetModel();
    if (!source_)
        return;
    // Changes of rows rediff the keys; set and state changes repaint every cell and marker; a
    // record change repaints one cell.
    connect(source, &data::DataSource::rowsChanged, this,
            [this, source] { source->receive([this] { followRows(); }); });
    connect(source, &data::DataSource::dataSetChanged, this,
            [this, source] { source->receive([this] { followRecord(); }); });
    connect(source, &data::DataSource::stateChanged, this,
            [this, source] { source->receive([this] { followRecord(); }); });
    connect(source, &data::DataSource::recordChanged, this,
            [this, source](data::Field* f) { source->receive([this, f] { followField(f); }); });
}

data::DataSet* DataSetModel::dataSet() const
{
    return source_ ? source_->dataSet() : nullptr;
}

data::Field* DataSetModel::fieldAt(int column) const
{
    const data::DataSet* set = dataSet();
    if (!set || column < 0 || size_t(column) >= set->fields().size())
        return nullptr;
    return set->fields()[size_t(column)].get();
}

int DataSetModel::columnOf(const data::Field* field) const
{
    const data::DataSet* set = dataSet();
    for (size_t i = 0; set && i < set->fields().size(); ++i) {
        if (set->fields()[i].get() == field)
            return int(i);
    }
    return -1;
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    // The count comes from keys_, the rows the view was told, not from the data set, which can
    // already differ before tellRows runs.
    return parent.isValid() ? 0 : int(keys_.size());
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    const data::DataSet* set = dataSet();
    return parent.isValid() || !set ? 0 : int(set->fields().size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    data::Field* f = fieldAt(index.column());
    if (!f || !index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return f->displayText(dataSet()->valueAt(dataSetRow(index.row()), f));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter
                                   | (f->kind() == data::FieldKind::Text ? Qt::AlignLeft : Qt::AlignRight));
    default: return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) {
        const data::Field* f = fieldAt(section);
        return f ? f->displayName() : QString();
    }
    data::DataSet* set = dataSet();
    // Only the row whose data set position is the current row gets a marker; the marker follows
    // the data set's state.
    if (!set || dataSetRow(section) != set->currentRow())
        return QString();
    switch (set->state()) {
    case data::DataSet::State::Edit: return editMarker;
    case data::DataSet::State::Insert: return insertMarker;
    default: return browseMarker;
    }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const data::DataSet* set = dataSet();
    if (index.isValid() && set && set->isActive() && set->canModify())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::run(const std::function<void()>& verb)
{
    // done turns true only once verb has returned, so with no data set, or a verb that does not
    // return normally, run gives false.
    bool done = false;
    runHandler([&] {
        if (!dataSet())
            return;
        verb();
        done = true;
    });
    return done;
}

// The row being inserted is current without a move; moving onto it would
// post it. `row` is the model's: while rows go, the view moves its cursor
// by the places it knows.
void DataSetModel::standOn(int row)
{
    // set is not checked here; every caller reaches this through run, which has already checked
    // for a data set.
    data::DataSet* set = dataSet();
    const int at = dataSetRow(row);
    if (at != set->currentRow())
        set->moveToRow(at);
}

bool DataSetModel::moveTo(int row)
{
    // A row with no place in the data set is refused before any verb runs.
    if (dataSetRow(row) < 0)
        return false;
    return run([&] { standOn(row); });
}

bool DataSetModel::startEditing(int row)
{
    return run([&] {
        standOn(row);
        dataSet()->edit();
    });
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    data::Field* f = fieldAt(index.column());
    if (!f || role != Qt::EditRole)
        return false;
    // Each step needs the one before: the field is only set once the row is current and in
    // editing.
    return run([&] {
        standOn(index.row());
        dataSet()->edit();
        f->setAsString(value.toString());
    });
}

bool DataSetModel::insertRows(int, int count, const QModelIndex& parent)
{
    // Only one top-level row at a time; the row argument is ignored because the data set decides
    // where the new row goes.
    if (count != 1 || parent.isValid())
        return false;
    return run([&] { dataSet()->insert(); });
}

bool DataSetModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (count != 1 || parent.isValid())
        return false;
    return run([&] {
        standOn(row);
        dataSet()->remove();
    });
}

bool DataSetModel::submit()
{
    return run([&] { dataSet()->checkBrowseMode(); });
}

void DataSetModel::revert()
{
    run([&] { dataSet()->cancel(); });
}

int DataSetModel::dataSetRow(int row) const
{
    // Example: keys_ {5,9} with the data set now holding only 9 gives rowOfKey_ {9:0}; row 1 gives
    // 0, and row 0 gives -1.
    if (row < 0 || size_t(row) >= keys_.size())
        return -1;
    const auto at = rowOfKey_.find(keys_[size_t(row)]);
    return at == rowOfKey_.end() ? -1 : at->second;
}

// Rows that went are told at their places, rows that came at theirs; the
// rest as a change of every row's contents.
void DataSetModel::followRows()
{
    data::DataSet* set = dataSet();
    const std::vector<qint64> now = set ? set->rowKeys() : std::vector<qint64>();
    // The map is rebuilt before withPostedRow, which reads it, while keys_ still holds the old
    // list to diff against.
    rowOfKey_.clear();
    for (int i = 0; i < int(now.size()); ++i)
        rowOfKey_[now[size_t(i)]] = i;
    keys_ = withPostedRow(now);
    tellRows(now);
    // Contents and markers of the surviving rows may have changed too, so everything is repainted.
    followRecord();
}

// A posted new row stays the view's row: its record takes the place of the
// row that was being inserted, when it is the one record that came.
std::vector<qint64> DataSetModel::withPostedRow(const std::vector<qint64>& now) const
{
    const auto inserted = std::find(keys_.begin(), keys_.end(), qint64(-1));
    // -1 is the key of the row being inserted; while the data set still holds -1 the insert is not
    // posted, and nothing is swapped.
    if (inserted == keys_.end() || rowOfKey_.count(-1))
        return keys_;
    const std::unordered_set<qint64> told(keys_.begin(), keys_.end());
    std::vector<qint64> came;
    for (qint64 k : now) {
        if (!told.count(k))
            came.push_back(k);
    }
    // Zero or several new keys leave no single record to take the inserted row's place.
    if (came.size() != 1)
        return keys_;
    std::vector<qint64> posted = keys_;
    // Example: keys_ {4,-1} and now {4,8} give came {8} and posted {4,8}; that equals now, so the
    // view keeps its row.
    posted[size_t(inserted - keys_.begin())] = came.front();
    return rowSteps(posted, now) ? posted : keys_;
}

void DataSetModel::tellRows(const std::vector<qint64>& now)
{
    // With no steps, the view is reset to now.
    const auto steps = rowSteps(keys_, now);
    if (!steps) {
        beginResetModel();
        keys_ = now;
        endResetModel();
        return;
    }
    // Steps apply in order; each begin/end pair brackets one change of keys_, and an insert copies
    // now's keys at the same places.
    for (const RowStep& step : *steps) {
        const auto first = keys_.begin() + step.first;
        if (step.kind == RowStep::Kind::Remove) {
            beginRemoveRows(QModelIndex(), step.first, step.last);
            keys_.erase(first, first + (step.last - step.first + 1));
            endRemoveRows();
        } else {
            beginInsertRows(QModelIndex(), step.first, step.last);
            keys_.insert(first, now.begin() + step.first, now.begin() + step.last + 1);
            endInsertRows();
        }
    }
}

void DataSetModel::followRecord()
{
    const int rows = rowCount();
    if (rows == 0 || columnCount() == 0)
        return;
    Q_EMIT dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, 0, rows - 1);
}

void DataSetModel::followField(data::Field* field)
{
    // The data set's current row is the row repainted; a field not in the set gives -1 and no
    // signal.
    const int row = dataSet()->currentRow();
    const int column = columnOf(field);
    if (row >= 0 && row < rowCount() && column >= 0)
        Q_EMIT dataChanged(index(row, column), index(row, column));
}

} // namespace ui
