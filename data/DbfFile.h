#pragma once

#include "data/CodePage.h"
#include "data/DbfCodec.h"
#include "data/DbfField.h"
#include "data/FileSystem.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace data {

class CheckedIndex;
class MdxIndex;

// How DbfFile::create lays out a new table.
struct DbfCreateOptions {
    quint8 version = 0x03;        // dBase III/IV; the only one made here
    quint8 languageDriver = 0xC8; // Windows-1250; it names the code page of the texts
    // Fields with a tag in the production index; any sets header byte 28.
    // The index file itself is MdxIndex::create's.
    QStringList indexedFields;
    // The header's date of last update; today when null. A tool that must
    // make the same file again byte for byte gives a fixed one.
    QDate updated;
    // Rows written together with the header (values in field order, a null
    // QVariant blank), so that no later append stamps another date. With
    // indexedFields, make the index from these records before any other use.
    std::vector<QVariantList> rows;
};

// One dBase table file (dBase III/IV or 7). There is one DbfFile object per file
// per process and file system it is opened through (files are told apart by
// device and inode, so two spellings or a link share it, and a file replaced
// on disk gets a new one), shared by every data set over that file; each data
// set keeps its own position.
// Record numbers are 0-based here (dBase counts from 1).
// Every failure is a data::Failure whose message names the file.
//
// Record locks belong to the data sets (DbfFileLock): open-file-description
// locks exclude per open file, so each data set takes them on an open file
// of its own. Appends take the header lock here, on an open file of their
// own, for the length of the append: they re-read the count, write the records and the end mark, then
// the count, then the index.
//
// A write that fails puts back what it changed before it throws, so a
// failure never leaves a change half made for the next reader; a crash at
// any byte leaves the table as before or as after, and the index, written
// last, is mended by the next check from a process that can write it
// (CheckedIndex).
class DbfFile {
public:
    // The shared object for the file at `path` (an existing path, already
    // resolved for letter case). Opens it read/write when the file allows it,
    // read-only otherwise. Every read and write, and those of the file's
    // index, goes through `fs`. A name that leads to no regular file, and a
    // file shorter than its header says (records lost at its end), are
    // refused, the file left as it is.
    static std::shared_ptr<DbfFile> open(const QString& path, std::shared_ptr<FileSystem> fs);

    // Writes a new empty table at `path` with `fields` (name, type, width,
    // decimals; offsets and kinds are worked out). An existing file is never
    // overwritten. With indexedFields, write the index next (MdxIndex::create,
    // empty or from options.rows) and only then append: every write needs it.
    // The file is made through `fs`.
    static void create(const QString& path, std::vector<DbfField> fields, FileSystem& fs,
                       const DbfCreateOptions& options = {});

    ~DbfFile();
    DbfFile(const DbfFile&) = delete;
    DbfFile& operator=(const DbfFile&) = delete;

    const QString& path() const;
    QString fileName() const;
    const std::vector<DbfField>& fields() const;
    int fieldIndex(const QString& name) const; // letter case ignored; -1 when absent
    int recordLength() const;
    int headerLength() const;
    quint8 version() const;
    quint8 languageDriver() const;
    // The code page of the texts, as the language driver names it. A table
    // whose code page cannot be read is refused at open.
    const CodePage& codePage() const;
    bool hasProductionIndex() const; // header byte 28
    bool canWrite() const;           // the file was opened for writing
    // What the file was opened through; its index and locks use it too.
    FileSystem& fileSystem() const;
    const std::shared_ptr<FileSystem>& sharedFileSystem() const;
    // Device and inode of the file as opened.
    std::pair<quint64, quint64> identity() const;

    // The production index named by header byte 28 as readers and writers
    // use it, or nullptr when the flag is clear. Made on first use; it opens
    // and checks the index file when it is first asked to.
    CheckedIndex* checkedIndex();
    // The production index file, compared with the records and mended where
    // the table can be written; nullptr when the flag is clear. An index that
    // is missing or cannot be read throws. The pointer holds until the next
    // read or write through this file: a change on disk opens the index again.
    MdxIndex* productionIndex();

    // What tells that the file changed on disk: the header's date and record
    // count, the file's size and the time of its last change.
    struct Marks {
        QByteArray header;
        qint64 size = 0;
        qint64 changed = 0; // nanoseconds since the epoch
        bool operator==(const Marks&) const = default;
    };
    Marks changeMarks() const;

    // The record count, re-read from the header (another data set or process
    // may have appended), never more than the file holds.
    quint32 recordCount();
    // Throws when the file holds fewer records than its header counts:
    // another program cut it short since it opened. Every write, and every
    // mending of its index, asks first.
    void requireWhole();

    // Reads record `recno` into `out` (recordLength() bytes). False when the
    // record lies past the end of the file.
    bool readRecord(quint32 recno, QByteArray& out);

    static bool isDeleted(const char* record) { return record[0] == '*'; }

    // Field values of a raw record, record number `recno`: a null QVariant
    // for a blank number (asterisks alone are one too); QString without
    // trailing blanks for text; int for a small integer; double for
    // floating-point; the raw text for Other. A number field whose bytes
    // hold no number, or one beyond its kind's range, throws naming the
    // text, field, record and file.
    QVariant value(const char* record, int field, quint32 recno) const;
    // As value(), reusing the text storage `out` already holds.
    void valueInto(const char* record, int field, QVariant& out, quint32 recno) const;
    // As value(), but such a number comes as the text its field holds, so
    // that a control can show what is there without failing: for display.
    QVariant shownValue(const char* record, int field) const;
    // What a scan reads, without a QVariant: the text of a field without its
    // trailing blanks, decoded into `out` (room for the field's width, at
    // most kMaxWidth), its length returned; and the value of a number field
    // into `out` (a small integer rounded), false when it is blank; a number
    // that cannot be read throws as for value().
    static constexpr int kMaxWidth = 255;
    qsizetype textInto(const char* record, int field, char16_t* out) const;
    bool number(const char* record, int field, double& out, quint32 recno) const;
    // Stores `v` into `record` at `field`. A null QVariant blanks the field.
    // Text is encoded in the table's code page and cut or padded to the
    // width; a character the code page lacks, or a number that does not fit
    // the width, throws and leaves `record` as it was.
    void setValue(QByteArray& record, int field, const QVariant& v) const;
    QByteArray blankRecord() const;

    // Writes. Each keeps the language-driver byte and the production index,
    // and is refused when the file was removed or replaced since it opened.
    void writeRecord(quint32 recno, const QByteArray& record);
    // Runs once an append is committed, while it still holds the header
    // lock, with the first new recno. What it throws leaves the append made.
    using WhileLocked = std::function<void(quint32 first)>;
    quint32 appendRecord(const QByteArray& record, const WhileLocked& whileLocked = {}); // returns the new recno
    // Appends all `records` with one count update; returns the first recno.
    // Waits a moment for another user's append to end.
    quint32 appendRecords(const std::vector<QByteArray>& records, const WhileLocked& whileLocked = {});
    void deleteRecord(quint32 recno); // sets the deleted flag

    // Forward reader over consecutive records in large blocks; its memory
    // does not depend on the record count.
    class Scanner {
    public:
        // Records from `first` up to, not including, `end` (or the last).
        explicit Scanner(DbfFile& file, quint32 first = 0, quint32 end = std::numeric_limits<quint32>::max());
        ~Scanner();
        // The next record (deleted ones included), or nullptr at the end.
        const char* next();
        quint32 recno() const { return recno_; }

    private:
        void fill();

        DbfFile& file_;
        QByteArray block_;
        quint32 next_;
        quint32 end_;
        quint32 blockFirst_ = 0;
        quint32 blockCount_ = 0;
        quint32 recno_ = 0;
    };

private:
    struct Impl;
    explicit DbfFile(std::unique_ptr<Impl> impl);
    MdxIndex* indexForWrite();
    const DbfField& fieldAt(int field) const; // throws for a number no field has
    [[noreturn]] void unreadable(const DbfField& f, const char* record, quint32 recno, DbfCodec::Number read) const;
    std::unique_ptr<Impl> d;
};

} // namespace data
