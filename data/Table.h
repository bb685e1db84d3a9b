#pragma once

#include "data/DataSet.h"
#include "data/Failure.h"
#include "data/FileSystem.h"
#include "data/RowOrder.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace data {

class DataSource;
class DbfFile;
class DbfFileLock;
class Station;

// A data set over one dBase table file of a station. Rows are
// the records that are not deleted, in stored order, or in the order of an
// index tag when IndexFieldNames names one; with a master source the rows
// are those whose index field equals the master's field (RowOrder).
//
// A writable table holds a record lock (DbfFileLock) on the row it edits,
// from the start of the edit to its post or cancel, and while it deletes a
// row; another user's lock refuses the edit and the row stays as it was.
class Table : public DataSet {
    Q_OBJECT
public:
    explicit Table(Station& station, QObject* parent = nullptr);
    ~Table() override;

    void setTableName(const QString& name);
    const QString& tableName() const { return tableName_; }
    // Allowed only while the table is closed.
    void setReadOnly(bool readOnly);
    bool readOnly() const { return readOnly_; }
    // What the table's files are opened through (the station's unless a
    // test gives one that fails); allowed only while the table is closed.
    void setFileSystem(std::shared_ptr<FileSystem> fs);
    void setIndexFieldNames(const QString& names) { indexFieldNames_ = names; }
    // The detail link: follow the current row of `master`'s data set.
    void setMasterSource(DataSource* master);
    void setMasterFields(const QString& fields) { masterFields_ = fields; }

    bool canModify() const override;
    QVariant columnValue(int column) const override;
    QVariant shownColumnValue(int column) const override;

    // One change this table wrote to its file: the record as it was and as
    // it is (raw records; `before` empty for an insert, `after` for a delete).
    struct Change {
        enum class Kind { Edit, Insert, Delete };
        Kind kind;
        const DbfFile& file;
        quint32 recno;
        QByteArray before;
        QByteArray after;
    };
    // Told of every change once it is written, while the table still holds
    // the change's lock (an insert: the append's header lock). A failure it
    // throws leaves the change made and is raised when the post or delete
    // has finished; a change refused or taken back tells nothing.
    using ChangeHook = std::function<void(const Change&)>;
    void setChangeHook(ChangeHook hook) { changeHook_ = std::move(hook); }

    // Lets another user lock the row this table edits, while its window is
    // hidden; the edit stays, and its post takes the lock again and refuses
    // when the record changed on disk meanwhile.
    void releaseRecordLock();

    // The record the cursor stands on, -1 for none.
    qint64 currentRecno() const { return recno_; }
    DbfFile* file() const { return file_.get(); }

protected:
    void doOpen() override;
    void doClose() override;
    std::vector<ColumnInfo> columns() const override;
    bool doFirst() override;
    bool doLast() override;
    bool doNext() override;
    bool doPrior() override;
    bool hasCurrent() const override;
    int doRowCount() override;
    int doCurrentRow() override;
    bool doMoveToRow(int row) override;
    QVariant doValueAt(int row, int column) override;
    // A row is known by its record number.
    std::vector<qint64> doRowKeys() override;
    void doEdit() override;
    void doInsert() override;
    void doRemove() override;
    void doPost() override;
    void doCancel() override;
    void doRefresh() override;
    void doSetColumnValue(int column, const QVariant& v) override;
    void doAfterChange() override;

private:
    void tellChange(Change::Kind kind, quint32 recno, const QByteArray& before, const QByteArray& after);
    void masterChanged();
    RowOrder::Range masterRange() const;
    void relockUnchanged();
    bool standOn(qint64 recno);
    // The record the current row's values come from: the row being edited
    // or inserted while editing; null when there is no current row.
    const QByteArray* currentRecord() const;

    Station& station_;
    QString tableName_;
    bool readOnly_ = false;
    std::shared_ptr<FileSystem> fs_;
    QString indexFieldNames_;
    DataSource* master_ = nullptr;
    QString masterFields_;

    std::shared_ptr<DbfFile> file_;
    std::unique_ptr<DbfFileLock> lock_; // only when the table can be written
    std::unique_ptr<RowOrder> order_;   // over file_, while open
    qint64 recno_ = -1;
    qint64 beforeInsert_ = -1;
    QByteArray current_;
    QByteArray buffer_;
    ChangeHook changeHook_;
    std::optional<Failure> hookFailure_;
};

} // namespace data
