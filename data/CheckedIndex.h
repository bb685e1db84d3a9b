#pragma once

#include "data/DbfFile.h"
#include "data/Failure.h"
#include "data/MdxKey.h"
#include "data/MdxNode.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace data {

class MdxIndex;

// A table's production index as the table's readers and writers use it.
// The records are the truth: before a look-up, an ordering or a write goes
// by the index, the table's header (record count and date) and both files'
// sizes and times of change tell whether anything changed since the index
// was last compared with the records, and when anything did, it is compared
// again. A file system keeps those times in steps of a few milliseconds, so
// a comparison made within such a step of another program's change is
// made again at the next use. A tag that agrees with the records is read from the file. Where
// the table and the index can be written, an index that disagrees is
// rebuilt in place. Otherwise (a read-only folder, a file of another user),
// and where the index is missing, damaged, unreadable or its tag's keys do
// not fit the field, the rows are ordered by keys made from the records, in
// memory, until the files change again; the index file is left as it is.
//
// Fields are numbered as in DbfFile; record numbers are 0-based.
class CheckedIndex {
public:
    // `path`: where the index file is, or would be.
    CheckedIndex(DbfFile& table, QString path);
    ~CheckedIndex();
    CheckedIndex(const CheckedIndex&) = delete;
    CheckedIndex& operator=(const CheckedIndex&) = delete;

    // These three read the tag table only: they neither compare nor write.
    // Whether rows can be ordered and ranged by `field`: the index names a
    // tag over it, whatever its keys, or cannot be read at all.
    bool orders(int field);
    // Whether the index names a tag over `field` whose keys fit it.
    bool hasTag(int field);
    // The keys of `field` as its tag makes them, or as a tag over it would.
    MdxKey keyOf(int field);

    // Record numbers whose key of `field` lies from `from` to `to` (keys as
    // keyOf() makes them, `from` not after `to`), in key order, equal keys
    // in record order, deleted records included.
    std::vector<quint32> range(int field, const QByteArray& from, const QByteArray& to);
    // As range(), for an equality test on `field` that goes by the keys
    // instead of reading every record: nullopt when the index has no tag
    // over the field whose keys fit it, or when a record's value and key can
    // differ (a number not written plainly or of more than 15 digits, text
    // with a NUL byte), so that only reading every record finds every row.
    std::optional<std::vector<quint32>> search(int field, const QByteArray& from, const QByteArray& to);
    // Those whose key is the key of `value` (see MdxIndex::find).
    std::vector<quint32> find(int field, const QVariant& value);
    // Every record in key order.
    std::vector<quint32> walk(int field);

    // The index file, compared with the records and mended where the table
    // can be written; throws why it cannot be read.
    MdxIndex& file();
    // As file(), before a write: also throws the refusal of an index that
    // cannot keep all its tags.
    MdxIndex& forWrite();
    // After this program wrote `records` to the table and their keys to the
    // index: the change on disk is its own, no cause to compare again.
    void wrote(const std::vector<const char*>& records);

    // Whether `field` is read from the index file rather than from memory.
    bool readsFile(int field);

private:
    struct IndexMarks {
        qint64 device = 0, inode = 0, size = 0, changed = 0; // all 0: no file
        bool operator==(const IndexMarks&) const = default;
    };
    struct Stamp {
        DbfFile::Marks table;
        IndexMarks index;
        bool operator==(const Stamp&) const = default;
    };

    void open();
    void refresh(bool force = false);
    void recheck(const DbfFile::Marks& tableBefore);
    void setStamp(const Stamp& stamp);
    IndexMarks indexMarks();
    int tagOver(int field, bool fitting) const;
    int trustedTag(int field) const;
    std::vector<quint32> rangeNow(int field, const QByteArray& from, const QByteArray& to);
    std::function<const char*()> records();
    void observe(const char* record);
    const std::vector<MdxEntry>& memoryOrder(int field);

    DbfFile& table_;
    QString path_;
    bool opened_ = false;
    std::unique_ptr<MdxIndex> index_;
    std::optional<Failure> failure_; // why there is no index_ to read
    bool checked_ = false;
    Stamp stamp_;                                 // the files when last compared
    bool recent_ = false;                         // compared within a step of the files' times: compare again
    std::vector<bool> trusted_;                   // per tag of index_
    std::vector<bool> odd_;                       // per field: a record whose key and value may differ
    std::map<int, std::vector<MdxEntry>> memory_; // per field, pointer = record number
};

} // namespace data
