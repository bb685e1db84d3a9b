/*
 * A data set over one dBase file of the station: doOpen resolves the name in the station folder,
 * checks any requested index tag, makes a record lock object when the file may be written and
 * builds a RowOrder whose range follows the master source. Every cursor move asks RowOrder for a
 * record number, and standOn reads that record into current_. Edits and inserts work on buffer_,
 * which doPost writes before the rows are reread. A Failure thrown by the change hook is kept in
 * hookFailure_ and raised by doAfterChange once the change is complete. setTableName, setReadOnly
 * and setFileSystem throw while the table is open.
 */
#include "data/Table.h"

#include "data/CheckedIndex.h"
#include "data/DataSetErrors.h"
#include "data/DataSource.h"
#include "data/DbfErrors.h"
#include "data/DbfFile.h"
#include "data/DbfFileLock.h"
#include "data/RowOrder.h"
#include "data/ScopeGuard.h"
#include "data/Station.h"

#include <QFileInfo>

namespace data {

// fs_ starts as the station's file system; setFileSystem may replace it before the table opens.
Table::Table(Station& station, QObject* parent) : DataSet(parent), station_(station), fs_(station.sharedFileSystem())
{
}

Table::~Table() = default;

void Table::setTableName(const QString& name)
{
    if (isActive())
        throw DataSetErrors::isOpen();
    tableName_ = name;
}

void Table::setReadOnly(bool readOnly)
{
    if (isActive())
        throw DataSetErrors::isOpen();
    readOnly_ = readOnly;
}

void Table::setFileSystem(std::shared_ptr<FileSystem> fs)
{
    if (isActive())
        throw DataSetErrors::isOpen();
    fs_ = std::move(fs);
}

void Table::setMasterSource(DataSource* master)
{
    // The old master's connections to this table go first, so only the new master drives
    // masterChanged.
    if (master_)
        disconnect(master_, nullptr, this, nullptr);
    master_ = master;
    if (master_)
        connect(master_, &DataSource::dataSetChanged, this, [this] { master_->receive([this] { masterChanged(); }); });
}

bool Table::canModify() const
{
    return isActive() && !readOnly_ && file_->canWrite();
}

void Table::doOpen()
{
    const QString path = station_.filePath(tableName_);
    // A missing file throws before any DbfFile is opened.
    if (!QFileInfo::exists(path))
        throw DbfErrors::missing(tableName_);
    std::shared_ptr<DbfFile> file = DbfFile::open(path, fs_);
    // Only the tag table is read here: the index is compared with the
    // records (and mended) when the rows are first ordered, once the open
    // has passed every check, so an open that fails writes nothing.
    int keyField = -1;
    if (!indexFieldNames_.isEmpty()) {
        CheckedIndex* index = file->checkedIndex();
        keyField = file->fieldIndex(indexFieldNames_.trimmed());
        // An index was asked for: the open fails when the file has no index, the field is unknown
        // or no tag orders it. keyField stays -1 when no index is asked for.
        if (!index || keyField < 0 || !index->orders(keyField))
            throw DataSetErrors::noIndex(tableName_, indexFieldNames_);
    }
    // lock_ exists only for a writable open; releaseRecordLock and doCancel test it for null.
    if (!readOnly_ && file->canWrite())
        lock_ = std::make_unique<DbfFileLock>(*file);
    file_ = std::move(file);
    // RowOrder gets masterRange as a callback, so every reread takes the master's key at that
    // moment.
    order_ = std::make_unique<RowOrder>(*file_, keyField, [this] { return masterRange(); });
    recno_ = -1;
}

void Table::doClose()
{
    lock_.reset(); // its descriptor goes, and any lock with it
    // lock_ and order_ were built over *file_, so both are reset before file_ is.
    order_.reset();
    file_.reset();
    recno_ = -1;
    current_.clear();
    buffer_.clear();
}

std::vector<ColumnInfo> Table::columns() const
{
    std::vector<ColumnInfo> out;
    for (const DbfField& f : file_->fields())
        out.push_back({f.name, f.kind, f.kind == FieldKind::Text ? f.width : 0});
    return out;
}

// The rows of an index order: the master's range while it is open.
RowOrder::Range Table::masterRange() const
{
    DataSet* master = master_ ? master_->dataSet() : nullptr;
    // No master, or a closed one, gives every row; a master with no rows or a null key gives none;
    // otherwise only the rows whose index field equals the master's value.
    if (!master || !master->isActive())
        return {RowOrder::Range::Kind::Whole, {}};
    Field* key = master->fieldByName(masterFields_);
    if (master->isEmpty() || key->isNull())
        return {RowOrder::Range::Kind::Empty, {}};
    return {RowOrder::Range::Kind::Key, key->value()};
}

void Table::masterChanged()
{
    if (!isActive())
        return;
    checkBrowseMode();
    order_->reread();
    const bool any = doFirst();
    // After moving to the first row BOF is set, and EOF only when there was no row to stand on.
    setBofEof(true, !any);
    announceRows();
    announce();
}

bool Table::standOn(qint64 recno)
{
    // A negative or unreadable record leaves no current row: recno_ becomes -1 and current_ is
    // emptied.
    if (recno < 0 || !file_->readRecord(quint32(recno), current_)) {
        recno_ = -1;
        current_.clear();
        return false;
    }
    recno_ = recno;
    return true;
}

bool Table::doFirst()
{
    return standOn(order_->first());
}

bool Table::doLast()
{
    return standOn(order_->last());
}

// With no row after (or before) it, the cursor stays and reads its record again.
bool Table::doNext()
{
    if (recno_ < 0)
        return false;
    const qint64 target = order_->next(recno_);
    return target >= 0 ? standOn(target) : (standOn(recno_), false);
}

bool Table::doPrior()
{
    if (recno_ < 0)
        return false;
    const qint64 target = order_->prior(recno_);
    return target >= 0 ? standOn(target) : (standOn(recno_), false);
}

bool Table::hasCurrent() const
{
    return state() == State::Insert || recno_ >= 0;
}

int Table::doRowCount()
{
    // A row being inserted counts once at the end: 10 rows while inserting give 11, and the
    // current row is 10.
    return int(order_->rows().size()) + (state() == State::Insert ? 1 : 0);
}

int Table::doCurrentRow()
{
    if (state() == State::Insert)
        return int(order_->rows().size());
    return order_->rowOf(recno_);
}

bool Table::doMoveToRow(int row)
{
    const std::vector<quint32>& all = order_->rows();
    if (row < 0 || size_t(row) >= all.size())
        return false;
    return standOn(all[size_t(row)]);
}

// A grid paints these: a number that cannot be read shows as its text.
QVariant Table::doValueAt(int row, int column)
{
    const std::vector<quint32>& all = order_->rows();
    // The row one past the last, while inserting, is painted from buffer_.
    if (size_t(row) == all.size() && state() == State::Insert)
        return file_->shownValue(buffer_.constData(), column);
    // The current row goes through shownColumnValue, so an edit in progress shows buffer_ rather
    // than the disk.
    if (row == doCurrentRow())
        return shownColumnValue(column);
    QByteArray record;
    // A row past the end, or a record that cannot be read, paints as an empty value.
    if (size_t(row) >= all.size() || !file_->readRecord(all[size_t(row)], record))
        return {};
    return file_->shownValue(record.constData(), column);
}

std::vector<qint64> Table::doRowKeys()
{
    const std::vector<quint32>& all = order_->rows();
    std::vector<qint64> keys(all.begin(), all.end());
    if (state() == State::Insert)
        keys.push_back(-1);
    return keys;
}

void Table::doRefresh()
{
    const qint64 at = recno_;
    order_->reread();
    // The cursor stays on its record only when it can still be read and the reread order still
    // holds it; otherwise it goes to the first row.
    if (!standOn(at) || !order_->holds(at))
        doFirst();
}

void Table::doEdit()
{
    const qint64 recno = recno_;
    if (recno < 0)
        throw DataSetErrors::recordNotFound();
    // The lock is taken before the reread, so no other user can change the record between the read
    // and the edit.
    lock_->lock(quint32(recno));
    // Once locked, the edit starts from what is on disk now.
    const bool there = standOn(recno);
    if (!there || DbfFile::isDeleted(current_.constData())) {
        lock_->unlock();
        // A record that could not be read throws recordNotFound; one read but marked deleted
        // throws recordDeleted. Either way the lock has been released.
        throw there ? DataSetErrors::recordDeleted() : DataSetErrors::recordNotFound();
    }
    buffer_ = current_;
}

void Table::doInsert()
{
    beforeInsert_ = recno_;
    buffer_ = file_->blankRecord();
}

void Table::doRemove()
{
    const qint64 gone = recno_;
    // Cleared first, so only a failure from this delete is raised afterwards.
    hookFailure_.reset();
    lock_->lock(quint32(gone));
    {
        // The guard unlocks even when deleteRecord or the hook throws; tellChange catches only
        // Failure.
        const ScopeGuard unlock([this]() noexcept { lock_->unlock(); });
        QByteArray before;
        // The record is read before it is deleted, so the hook is told what it was.
        file_->readRecord(quint32(gone), before);
        file_->deleteRecord(quint32(gone));
        tellChange(Change::Kind::Delete, quint32(gone), before, {});
    }
    // A negative record number from removed leaves no current row.
    standOn(order_->removed(quint32(gone)));
}

void Table::doPost()
{
    hookFailure_.reset();
    if (state() == State::Insert) {
        const quint32 recno = file_->appendRecord(
            buffer_, [this](quint32 added) { tellChange(Change::Kind::Insert, added, {}, buffer_); });
        // The order is reread before standOn, so the new record is among the rows.
        order_->reread();
        standOn(recno);
    } else {
        // After releaseRecordLock, this retakes the lock and refuses if the record changed
        // meanwhile.
        relockUnchanged();
        // A post that fails keeps the row in edit, and its lock.
        file_->writeRecord(quint32(recno_), buffer_);
        // current_ still holds the record as read when the edit began, and serves as the record
        // before.
        tellChange(Change::Kind::Edit, quint32(recno_), current_, buffer_);
        lock_->unlock();
        order_->reread();
        standOn(recno_);
    }
    // A post that throws never gets here, so buffer_ keeps the values typed.
    buffer_.clear();
}

void Table::tellChange(Change::Kind kind, quint32 recno, const QByteArray& before, const QByteArray& after)
{
    if (!changeHook_)
        return;
    try {
        changeHook_(Change{kind, *file_, recno, before, after});
    } catch (const Failure& f) {
        hookFailure_ = f; // raised by doAfterChange, once the change is complete
    }
}

void Table::doAfterChange()
{
    if (!hookFailure_)
        return;
    const Failure failure = *hookFailure_;
    // Reset before the throw, so the failure is raised once.
    hookFailure_.reset();
    throw failure;
}

void Table::releaseRecordLock()
{
    if (lock_)
        lock_->unlock();
}

// An edit whose lock was let go may post only over the record it started from.
void Table::relockUnchanged()
{
    // The lock is still held on this record, so no comparison is needed.
    if (lock_->held() == recno_)
        return;
    lock_->lock(quint32(recno_));
    QByteArray onDisk;
    // The whole raw record on disk must equal current_; any difference, or a read that fails,
    // refuses the post and lets the lock go.
    if (!file_->readRecord(quint32(recno_), onDisk) || onDisk != current_) {
        lock_->unlock();
        throw DataSetErrors::changedByAnother();
    }
}

void Table::doCancel()
{
    if (lock_)
        lock_->unlock();
    if (state() == State::Insert) {
        // Back to the record that was current before the insert, or to no row when that was -1.
        standOn(beforeInsert_);
    } else {
        // Shows the row as it is now, which another user may have changed.
        QByteArray onDisk;
        // A record that cannot be read leaves current_ as it was.
        if (file_->readRecord(quint32(recno_), onDisk))
            current_ = onDisk;
    }
    buffer_.clear();
}

void Table::doSetColumnValue(int column, const QVariant& v)
{
    // Only buffer_ changes; the file is written by doPost.
    file_->setValue(buffer_, column, v);
}

const QByteArray* Table::currentRecord() const
{
    const QByteArray& record = isEditing() ? buffer_ : current_;
    // While editing the value comes from buffer_; otherwise current_ counts only while the cursor
    // stands on a record.
    if (record.isEmpty() || (!isEditing() && recno_ < 0))
        return nullptr;
    return &record;
}

// A row being inserted is named by the record number it is to get.
QVariant Table::columnValue(int column) const
{
    const QByteArray* record = currentRecord();
    if (!record)
        return {};
    const qint64 recno = state() == State::Insert ? qint64(file_->recordCount()) : recno_;
    return file_->value(record->constData(), column, quint32(recno));
}

QVariant Table::shownColumnValue(int column) const
{
    const QByteArray* record = currentRecord();
    return record ? file_->shownValue(record->constData(), column) : QVariant();
}

} // namespace data
