#pragma once

#include "data/CodePage.h"
#include "data/Failure.h"
#include "data/FileSystem.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace data {

struct DbfField;

// A dBase IV or dBase 7 production index (.mdx) beside its table. Record
// numbers are 0-based, as in DbfFile. Every failure is a data::Failure
// naming the file.
//
// Every call takes a lock on the index (shared to read, exclusive to write)
// and reads what it needs, so it sees what other data sets and other
// programs wrote in the meantime. Look-ups keep a descriptor open between
// calls, and the pages they read for as long as the file is unchanged
// (MdxFile::Cache); a write opens the file for itself.
//
// The records are the truth: CheckedIndex compares every tag with them
// before anyone reads through it (check(), or repair() where the table
// and the index can be written), and after each record written (append,
// change, delete flag) calls recordChanged(); writeRefusal() refuses writes
// that could not keep every tag valid.
class MdxIndex {
public:
    struct Tag {
        QString name;
        QString expression; // as stored, e.g. "C_OZN"
        char keyType = 'C'; // 'C' character, 'N' numeric (12-byte BCD), 'D' date
        int keyLength = 0;
        int field = -1; // table field the expression names, -1 when it is more than a field name
        bool descending = false;
        // One key of the field per record, as this program makes keys: the
        // tag can be checked against the records, kept and searched.
        bool fits = false;
    };

    // Returns each raw record of the table in record order (deleted ones
    // too), then nullptr. DbfFile::Scanner::next() is one.
    using RecordReader = std::function<const char*()>;

    // Opens the index at `path` for the table whose fields are `fields`.
    // Checks the whole structure of every tag; a damaged file throws. With
    // `checkedNext` (the owner calls check() or repair() next) a damaged
    // tree is left to them: they count it as disagreeing with the records,
    // and repair() rebuilds it. Only a damaged header or tag table, which
    // name what to build, throws.
    // `codePage` is the table's: a text looked for is a key in its bytes.
    // Every read and write of the file goes through `fs`.
    static std::unique_ptr<MdxIndex> open(const QString& path, const std::vector<DbfField>& fields,
                                          std::shared_ptr<FileSystem> fs, bool checkedNext = false,
                                          const CodePage& codePage = CodePage::windows1250());

    // Writes a new production index at `path` with one tag per field name in
    // `tagFields`, filled from `records` (raw records of the table, in order).
    // `languageDriver` is the table's header byte 29 (0: none); `made` the
    // file's dates (today when null; a fixed one lets a tool make the same
    // file again byte for byte).
    static void create(const QString& path, const std::vector<DbfField>& fields, const QStringList& tagFields,
                       const std::vector<QByteArray>& records, FileSystem& fs, quint8 languageDriver = 0,
                       QDate made = {});

    ~MdxIndex();
    MdxIndex(const MdxIndex&) = delete;
    MdxIndex& operator=(const MdxIndex&) = delete;
    MdxIndex& operator=(MdxIndex&&) noexcept;

    const QString& path() const;
    const std::vector<Tag>& tags() const;
    // The tag whose expression is exactly the field `fieldName` (case ignored), or -1.
    int tagForField(const QString& fieldName) const;

    // Record numbers whose key in `tag` equals `key`, in index order.
    // Text keys compare with the field's trailing blanks; numbers may come
    // as int, double or text; dates as QDate.
    std::vector<quint32> find(int tag, const QVariant& key) const;
    // Record numbers whose key in `tag` lies from `from` to `to`, keys as
    // the tag holds them (`from` not after `to` in the tag's order).
    std::vector<quint32> range(int tag, const QByteArray& from, const QByteArray& to) const;
    // Every record number of `tag` in key order.
    std::vector<quint32> walk(int tag) const;

    // None when every tag can be kept valid, else the failure that refuses
    // writes (its message names the tag and its expression).
    std::optional<Failure> writeRefusal() const;
    // Throws the refusal, if any.
    void requireWritable() const;

    // Keeps every tag valid after the table changed record `recno`:
    // `before` is the record as it was (nullptr for an append), `after` as it is now.
    // A deleted record keeps its key, as in dBase. Repeating a call changes nothing.
    void recordChanged(quint32 recno, const char* before, const char* after);

    // For each tag, whether it holds exactly the table's records: one key
    // per record, in key order (equal keys in record order), nothing else,
    // in a tree that is whole. A tag that does not fit its field is false.
    // Writes nothing.
    std::vector<bool> check(const RecordReader& records) const;

    // Compares every tag with the table's records as check() does and
    // rebuilds the whole index when any disagrees or its tree is damaged.
    // The file is rewritten in place under its lock, so it keeps its owner,
    // group, permissions and ACLs; the file header and tag table stay as
    // they are (only the page count changes), and each tag keeps its header
    // page, so a rebuild cut short leaves a tag table that still names what
    // to build, and trees that the next check finds damaged. Returns true
    // when it rebuilt. Does nothing when writes are refused (writeRefusal()).
    bool repair(const RecordReader& records);
    // The comparison of repair() without the rebuild, for a reader that
    // must not write: false when a tag that can be kept valid holds other
    // keys than the records give, or the header does not count every page.
    // Tags whose keys do not fit their field are not compared; a damaged
    // tree throws.
    bool agreesWith(const RecordReader& records) const;

private:
    struct Impl;
    explicit MdxIndex(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace data
