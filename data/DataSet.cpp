/*
 * Implements the cursor and editing rules shared by tables and queries. Each public call checks
 * the state, hands the work to the subclass's do* hooks, then sets the state, the bof/eof flags
 * and the modified flag and announces the change. Every signal goes out through notify(), which
 * rethrows whatever a receiver stored through receive(), so a failing control makes the call that
 * changed the data fail. Fields are declared before open(), which binds each one to a column;
 * close() unbinds them. Movement, insert and refresh first call checkBrowseMode(), so a pending
 * edit is posted or dropped before anything else happens.
 */
#include "data/DataSet.h"

#include "data/DataSetErrors.h"
#include "data/ScopeGuard.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace data {

DataSet::DataSet(QObject* parent) : QObject(parent)
{
}

DataSet::~DataSet() = default;

Field* DataSet::addField(const QString& name, FieldKind kind, int size, const QString& displayLabel, int displayWidth)
{
    // A text field declared without a size gets width 20, and bindFields() then requires its
    // column to have exactly that width.
    if (kind == FieldKind::Text && size <= 0)
        size = 20;
    fields_.push_back(std::make_unique<Field>(this, name, kind, size, displayLabel, displayWidth));
    return fields_.back().get();
}

Field* DataSet::findField(const QString& name) const
{
    for (const auto& f : fields_) {
        // Names match regardless of case, as in bindFields(). When two declared fields differ only
        // in case, the first one declared wins.
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

Field* DataSet::fieldByName(const QString& name) const
{
    Field* f = findField(name);
    if (!f)
        throw DataSetErrors::fieldNotFound(name);
    return f;
}

void DataSet::requireActive() const
{
    if (!isActive())
        throw DataSetErrors::closed();
}

void DataSet::requireModifiable() const
{
    requireActive();
    if (!canModify())
        throw DataSetErrors::readOnly();
}

void DataSet::setState(State s)
{
    // Only a real change emits stateChanged, so setting the same state again is silent.
    if (state_ == s)
        return;
    state_ = s;
    notify([this] { Q_EMIT stateChanged(); });
}

void DataSet::announce()
{
    notify([this] { Q_EMIT dataSetChanged(); });
}

void DataSet::announceRows()
{
    notify([this] { Q_EMIT rowsChanged(); });
}

void DataSet::receive(const std::function<void()>& receiver)
{
    // Once one receiver has failed, every later receiver is skipped until notify() rethrows, so
    // only the first failure is kept. Only exceptions derived from std::exception are held; any
    // other throw still passes through the emit.
    if (received_)
        return;
    try {
        receiver();
    } catch (const std::exception&) {
        received_ = std::current_exception();
    }
}

void DataSet::notify(const std::function<void()>& emitSignal)
{
    emitSignal();
    // std::exchange clears the stored failure before throwing, so the next notify() starts clean.
    if (received_)
        std::rethrow_exception(std::exchange(received_, nullptr));
}

void DataSet::setBofEof(bool bof, bool eof)
{
    bof_ = bof;
    eof_ = eof;
}

void DataSet::bindFields()
{
    // The columns are read once. A field whose name is not among them throws fieldNotFound. A
    // field of a different kind, or a text field of another width, throws wrongFieldType: a Text
    // field of size 20 against a column of width 30 fails.
    const std::vector<ColumnInfo> cols = columns();
    std::vector<int> found;
    found.reserve(fields_.size());
    for (const auto& f : fields_) {
        const auto column = std::find_if(cols.begin(), cols.end(), [&](const ColumnInfo& c) {
            return c.name.compare(f->fieldName(), Qt::CaseInsensitive) == 0;
        });
        if (column == cols.end())
            throw DataSetErrors::fieldNotFound(f->fieldName());
        if (column->kind != f->kind() || (f->kind() == FieldKind::Text && column->width != f->size()))
            throw DataSetErrors::wrongFieldType(f->displayName());
        found.push_back(int(column - cols.begin()));
    }
    // Only a set whose every field fits is bound.
    for (size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->column_ = found[i];
}

void DataSet::unbindFields()
{
    for (const auto& f : fields_)
        f->column_ = -1;
}

void DataSet::open()
{
    if (isActive())
        return;
    // doOpen() runs first so that columns() can be read. If binding throws, the guard closes the
    // subclass again and the state stays Inactive.
    doOpen();
    ScopeGuard close([this]() noexcept { doClose(); }); // a data set that cannot bind its fields stays closed
    bindFields();
    close.dismiss();
    modified_ = false;
    setState(State::Browse);
    const bool any = doFirst();
    // After opening, bof is always true, and eof is true only when there is no first row.
    setBofEof(true, !any);
    announceRows();
    announce();
}

void DataSet::close()
{
    if (!isActive())
        return;
    // An edit in progress is dropped through the subclass only; the state then goes straight to
    // Inactive, never through Browse.
    if (isEditing())
        doCancel();
    doClose();
    unbindFields();
    modified_ = false;
    setBofEof(true, true);
    setState(State::Inactive);
    announceRows();
    announce();
}

bool DataSet::isEmpty() const
{
    return !isActive() || !hasCurrent();
}

void DataSet::checkBrowseMode()
{
    if (!isEditing())
        return;
    // A box still holding typed text stores it first, so a move never loses it.
    notify([this] { Q_EMIT updatingRecord(); });
    // Only setColumnValue() sets modified_. A row that was entered but never changed is therefore
    // cancelled, and an inserted row of that kind is dropped.
    if (modified_)
        post();
    else
        cancel();
}

void DataSet::first()
{
    requireActive();
    checkBrowseMode();
    const bool any = doFirst();
    setBofEof(true, !any);
    announce();
}

void DataSet::last()
{
    requireActive();
    checkBrowseMode();
    const bool any = doLast();
    setBofEof(!any, true);
    announce();
}

void DataSet::next()
{
    requireActive();
    checkBrowseMode();
    if (doNext())
        setBofEof(false, false);
    else
        setBofEof(bof_ && !hasCurrent(), true);
    announce();
}

void DataSet::prior()
{
    requireActive();
    checkBrowseMode();
    if (doPrior())
        setBofEof(false, false);
    else
        setBofEof(true, eof_ && !hasCurrent());
    announce();
}

int DataSet::rowCount()
{
    return isActive() ? doRowCount() : 0;
}

int DataSet::currentRow()
{
    return isActive() && hasCurrent() ? doCurrentRow() : -1;
}

QVariant DataSet::valueAt(int row, const Field* field)
{
    // A closed set, an unbound field or a row outside 0..rowCount()-1 gives a null QVariant
    // instead of throwing.
    if (!isActive() || field->column_ < 0 || row < 0 || row >= rowCount())
        return {};
    return doValueAt(row, field->column_);
}

std::vector<qint64> DataSet::rowKeys()
{
    return isActive() ? doRowKeys() : std::vector<qint64>();
}

std::vector<qint64> DataSet::doRowKeys()
{
    std::vector<qint64> keys(static_cast<size_t>(doRowCount()));
    // By default keys equal places: three rows give keys 0, 1 and 2.
    std::iota(keys.begin(), keys.end(), 0);
    return keys;
}

void DataSet::moveToRow(int row)
{
    requireActive();
    // Moving to the current row does nothing, except while inserting: then the pending row must
    // still go through checkBrowseMode().
    if (row == currentRow() && !(state_ == State::Insert))
        return;
    checkBrowseMode();
    // A move that fails leaves bof/eof as they were but still announces.
    if (doMoveToRow(row))
        setBofEof(false, false);
    announce();
}

void DataSet::edit()
{
    // When already editing, this returns without checking whether the set can be modified.
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    requireModifiable();
    // With no current row there is nothing to edit, so editing becomes an insert.
    if (!hasCurrent()) {
        insert();
        return;
    }
    doEdit();
    modified_ = false;
    setState(State::Edit);
    announce();
}

void DataSet::insert()
{
    requireModifiable();
    checkBrowseMode();
    doInsert();
    modified_ = false;
    setState(State::Insert);
    setBofEof(false, false);
    announceRows();
    announce();
}

void DataSet::remove()
{
    requireModifiable();
    // Removing during an insert only drops the row that was never posted; nothing is deleted.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (!hasCurrent())
        throw DataSetErrors::empty();
    if (state_ == State::Edit)
        doCancel();
    doRemove();
    modified_ = false;
    setState(State::Browse);
    // After a delete, bof and eof are both true only when no row remains.
    setBofEof(!hasCurrent(), !hasCurrent());
    announceRows();
    announce();
    doAfterChange();
}

void DataSet::post()
{
    if (!isEditing())
        return;
    // Controls write any text they still hold before doPost(). If doPost() throws, the state stays
    // Edit or Insert and modified_ stays set.
    notify([this] { Q_EMIT updatingRecord(); });
    doPost();
    modified_ = false;
    setState(State::Browse);
    setBofEof(false, false);
    announceRows();
    announce();
    // This runs last, with the state back at Browse and the signals sent. A failure here reaches
    // the caller with the change already made.
    doAfterChange();
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    const bool inserting = state_ == State::Insert;
    doCancel();
    modified_ = false;
    setState(State::Browse);
    setBofEof(!hasCurrent(), !hasCurrent());
    // Cancelling an edit leaves the set of rows as it was; only a dropped insert changes them.
    if (inserting)
        announceRows();
    announce();
}

void DataSet::refresh()
{
    requireActive();
    checkBrowseMode();
    doRefresh();
    announceRows();
    announce();
}

void DataSet::setColumnValue(Field* field, const QVariant& v)
{
    requireActive();
    // Outside editing, a set that can never be modified reports read-only; any other set reports
    // that it is not editing.
    if (!isEditing()) {
        if (!canModify())
            throw DataSetErrors::readOnly();
        throw DataSetErrors::notEditing();
    }
    if (field->column_ < 0)
        throw DataSetErrors::fieldNotFound(field->fieldName());
    doSetColumnValue(field->column_, v);
    modified_ = true;
    notify([this, field] { Q_EMIT recordChanged(field); });
}

// The editing hooks refuse by default, so a subclass that does not override them stays read-only.
// doCancel() is empty because there is no buffer to drop.
void DataSet::doEdit()
{
    throw DataSetErrors::readOnly();
}
void DataSet::doInsert()
{
    throw DataSetErrors::readOnly();
}
void DataSet::doRemove()
{
    throw DataSetErrors::readOnly();
}
void DataSet::doPost()
{
    throw DataSetErrors::readOnly();
}
void DataSet::doCancel()
{
}
void DataSet::doSetColumnValue(int, const QVariant&)
{
    throw DataSetErrors::readOnly();
}

} // namespace data
