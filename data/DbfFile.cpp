#include "data/DbfFile.h"

#include "data/CheckedIndex.h"
#include "data/DbfCodec.h"
#include "data/DbfErrors.h"
#include "data/DbfFileLock.h"
#include "data/DbfHeader.h"
#include "data/FileHandle.h"
#include "data/FileLookup.h"
#include "data/MdxIndex.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

namespace data {

namespace {

using Identity = std::pair<quint64, quint64>;
// Files are told apart by the file system they were opened through too: a
// test that makes one fail keeps its own object for the file.
using RegistryKey = std::pair<const FileSystem*, Identity>;

// One object per file per process: data sets share it, so an append through
// one is counted by the others at once. Every file holds the registry it is
// listed in, so the registry outlives the last file however late that goes:
// the SQL engine lets its tables go only when the program's statics do.
struct Registry {
    std::mutex mutex;
    std::map<RegistryKey, std::weak_ptr<DbfFile>> files;

    static std::shared_ptr<Registry> instance()
    {
        static const std::shared_ptr<Registry> r = std::make_shared<Registry>();
        return r;
    }
};

constexpr qint64 kScanBlockBytes = 256 * 1024;

// How long an append waits for another user's append, which holds the
// header lock for one short write.
constexpr int kHeaderWaitMs = 2000;
constexpr int kHeaderRetryMs = 5;

// Runs `undo` after `cause` stopped a write, then throws `cause`; an undo
// that fails too adds its own message.
[[noreturn]] void undoAndThrow(const Failure& cause, const std::function<void()>& undo)
{
    try {
        undo();
    } catch (const Failure& also) {
        throw DbfErrors::alsoFailed(cause, also);
    }
    throw cause;
}

// `header` (as DbfHeader::build makes it, end mark included) followed by
// `rows` encoded as records, the count set and the end mark after them.
QByteArray withRows(const QByteArray& header, const std::vector<DbfField>& fields,
                    const std::vector<QVariantList>& rows, const CodePage& codePage, const QString& name)
{
    const int headerLength = DbfHeader::readLe16(header.constData() + 8);
    const int recordLength = DbfHeader::readLe16(header.constData() + 10);
    QByteArray out = header.left(headerLength);
    for (const QVariantList& row : rows) {
        if (size_t(row.size()) > fields.size())
            throw DbfErrors::cannotCreate(
                name, QStringLiteral("a row holds %1 values for %2 fields").arg(row.size()).arg(fields.size()));
        QByteArray record(recordLength, ' ');
        for (qsizetype i = 0; i < row.size(); ++i)
            DbfCodec::encode(fields[size_t(i)], record.data(), row.at(i), name, codePage);
        out += record;
    }
    out += DbfHeader::kFileEnd;
    const quint32 count = quint32(rows.size());
    for (int i = 0; i < 4; ++i)
        out[DbfHeader::kCountOffset + i] = char((count >> (8 * i)) & 0xFF);
    return out;
}

} // namespace

struct DbfFile::Impl {
    Impl(const QString& p, std::shared_ptr<FileSystem> system)
        : path(p),
          name(QFileInfo(p).fileName()),
          fs(std::move(system)),
          file(*fs, p, name)
    {
    }

    QString path;
    QString name;
    std::shared_ptr<FileSystem> fs;
    FileHandle file;
    DbfHeader header;
    CodePage codePage = CodePage::windows1250();
    Identity identity;
    std::shared_ptr<Registry> registry; // the one that lists this file
    quint32 count = 0;
    std::unique_ptr<CheckedIndex> index;

    qint64 offsetOf(quint32 recno) const { return header.headerLength + qint64(recno) * header.recordLength; }

    void readHeader()
    {
        char prefix[DbfHeader::kMaxPrefix];
        const qint64 size = file.size();
        const qint64 got = file.read(0, prefix, sizeof prefix);
        header = DbfHeader::parsePrefix(prefix, got, size, name);
        QByteArray all(header.headerLength, '\0');
        all.resize(file.read(0, all.data(), header.headerLength));
        header.parseFields(all, name);
        codePage = CodePage::forDriver(header.languageDriver);
        if (!codePage.readable())
            throw DbfErrors::unreadableCodePage(name, header.languageDriver, codePage.name(), codePage.description());
        requireWhole(header.storedCount, size);
        count = header.committedCount(header.storedCount, size);
    }

    // A file shorter than its header's count lost records at its end (a copy
    // cut short, a full disk): it is refused, never read as fewer records nor
    // written over. Only what an append stopped inside its count leaves is
    // read as the records held: each of them and the end mark right after,
    // and a count above them in its lowest byte alone (writeCount).
    void requireWhole(quint32 stored, qint64 size)
    {
        if (size >= offsetOf(stored))
            return;
        const qint64 body = std::max<qint64>(0, size - header.headerLength);
        const quint32 whole = quint32(body / header.recordLength);
        const qint64 part = body % header.recordLength;
        char last = 0;
        const bool endMark = part == 1 && file.read(size - 1, &last, 1) == 1 && last == DbfHeader::kFileEnd;
        if (endMark && stored >> 8 == whole >> 8)
            return;
        throw DbfErrors::cutShort(name, stored, whole, part != 0 && !endMark);
    }

    // Re-reads the count; the lengths must be those the fields were read with.
    // `whole`: the file must hold every record the header counts, as before
    // an append, which would write over the rest of one.
    quint32 recount(bool whole = false)
    {
        char fixed[DbfHeader::kLengthsEnd];
        if (file.read(0, fixed, sizeof fixed) < qint64(sizeof fixed))
            throw DbfErrors::restructured(name);
        if (DbfHeader::readLe16(fixed + 8) != header.headerLength
            || DbfHeader::readLe16(fixed + 10) != header.recordLength)
            throw DbfErrors::restructured(name);
        const quint32 stored = DbfHeader::readLe32(fixed + DbfHeader::kCountOffset);
        const qint64 size = file.size();
        if (whole)
            requireWhole(stored, size);
        count = header.committedCount(stored, size);
        return count;
    }

    void checkRecord(const QByteArray& record) const
    {
        if (record.size() != header.recordLength)
            throw DbfErrors::wrongRecordSize(name, record.size(), header.recordLength);
    }

    void writeDate()
    {
        char date[3];
        DbfHeader::putDate(date, QDate::currentDate());
        file.write(DbfHeader::kDateOffset, date, sizeof date);
    }

    // Most significant byte first: a write cut short leaves either the old
    // count or one above the new count, which the records held cap to the new.
    void writeCount(quint32 n)
    {
        for (int i = 3; i >= 0; --i) {
            const char byte = char((n >> (8 * i)) & 0xFF);
            file.write(DbfHeader::kCountOffset + i, &byte, 1);
        }
    }

    // A write through a descriptor whose file left its name would report
    // saved what no one can read again.
    void requireAtPath() const
    {
        FileInfo now;
        if (fs->info(path, now) != 0)
            throw DbfErrors::writeRefused(name, QStringLiteral("the file was removed"));
        if (Identity(now.device, now.inode) != identity)
            throw DbfErrors::writeRefused(name, QStringLiteral("the file was replaced by another program"));
    }

    // Writes `was` back at `at` after a write that failed there: only the
    // stretch that now differs, since the disk may refuse the rest again
    // (a record across the file-size limit had its lower part written).
    void putBack(qint64 at, const QByteArray& was)
    {
        QByteArray now(was.size(), '\0');
        now.resize(file.read(at, now.data(), now.size()));
        qsizetype first = 0;
        while (first < now.size() && now[first] == was[first])
            ++first;
        qsizetype end = was.size();
        if (now.size() == was.size()) {
            while (end > first && now[end - 1] == was[end - 1])
                --end;
        }
        if (end > first)
            file.write(at + first, was.constData() + first, end - first);
    }

    // The header lock, held on an open file of its own for as long as the
    // returned file is open: closing it drops the lock, which cannot fail.
    std::unique_ptr<File> lockHeader()
    {
        int error = 0;
        std::unique_ptr<File> holder = fs->open(path, FileSystem::Mode::ReadWrite, error);
        if (!holder)
            throw DbfErrors::writeFailed(name, error);
        FileInfo info;
        if (holder->info(info) != 0 || Identity(info.device, info.inode) != identity)
            throw DbfErrors::writeRefused(name, QStringLiteral("the file was replaced by another program"));
        const QDeadlineTimer deadline(kHeaderWaitMs);
        while (!DbfFileLock::setLock(*holder, DbfFileLock::kHeaderOffset, File::Lock::Exclusive, name)) {
            if (deadline.hasExpired())
                throw DbfErrors::tableLocked(name);
            QThread::msleep(kHeaderRetryMs);
        }
        return holder;
    }

    // The table as it was before an append of records from `first` on:
    // the count, then the end mark where it stood and nothing after it.
    // Only what the append changed is written back: a disk that refused the
    // append at its first byte (a file already past its size limit) would
    // refuse rewriting that byte too.
    void takeBackAppend(quint32 first, bool countWritten)
    {
        if (countWritten)
            writeCount(first);
        const qint64 end = offsetOf(first);
        char mark = DbfHeader::kFileEnd;
        if (file.read(end, &mark, 1) == 1 && mark != DbfHeader::kFileEnd)
            file.write(end, &DbfHeader::kFileEnd, 1);
        if (file.size() > end + 1)
            file.truncate(end + 1);
        count = first;
    }
};

DbfFile::DbfFile(std::unique_ptr<Impl> impl) : d(std::move(impl))
{
}

DbfFile::~DbfFile()
{
    Registry& r = *d->registry;
    const std::lock_guard lock(r.mutex);
    const auto it = r.files.find(RegistryKey(d->fs.get(), d->identity));
    if (it != r.files.end() && it->second.expired())
        r.files.erase(it);
}

std::shared_ptr<DbfFile> DbfFile::open(const QString& path, std::shared_ptr<FileSystem> fs)
{
    auto impl = std::make_unique<Impl>(path, std::move(fs));
    impl->identity = impl->file.identity();
    impl->registry = Registry::instance();
    Registry& r = *impl->registry;
    const std::lock_guard lock(r.mutex);
    const RegistryKey key(impl->fs.get(), impl->identity);
    const auto it = r.files.find(key);
    if (it != r.files.end()) {
        if (auto existing = it->second.lock())
            return existing;
    }
    impl->readHeader();
    std::shared_ptr<DbfFile> file(new DbfFile(std::move(impl)));
    r.files[key] = file;
    return file;
}

void DbfFile::create(const QString& path, std::vector<DbfField> fields, FileSystem& fs, const DbfCreateOptions& options)
{
    const QString name = QFileInfo(path).fileName();
    const QDate updated = options.updated.isValid() ? options.updated : QDate::currentDate();
    const CodePage codePage = CodePage::forDriver(options.languageDriver);
    if (!codePage.readable())
        throw DbfErrors::cannotCreate(name,
                                      QStringLiteral("texts in code page %1 cannot be written").arg(codePage.name()));
    QByteArray header =
        DbfHeader::build(fields, options.version, options.languageDriver, options.indexedFields, updated, name);
    if (!options.rows.empty())
        header = withRows(header, fields, options.rows, codePage, name);
    int error = 0;
    std::unique_ptr<File> file = fs.open(path, FileSystem::Mode::Create, error);
    if (error == EEXIST)
        throw DbfErrors::exists(name);
    if (!file)
        throw DbfErrors::cannotCreateFile(name, error);
    error = file->write(0, header.constData(), header.size());
    file.reset();
    if (error != 0) {
        fs.remove(path); // what was made of it is no table; the write's failure is what the user reads
        throw DbfErrors::writeFailed(name, error);
    }
}

const QString& DbfFile::path() const
{
    return d->path;
}
QString DbfFile::fileName() const
{
    return d->name;
}
const std::vector<DbfField>& DbfFile::fields() const
{
    return d->header.fields;
}
int DbfFile::recordLength() const
{
    return d->header.recordLength;
}
int DbfFile::headerLength() const
{
    return d->header.headerLength;
}
quint8 DbfFile::version() const
{
    return d->header.version;
}
quint8 DbfFile::languageDriver() const
{
    return d->header.languageDriver;
}
const CodePage& DbfFile::codePage() const
{
    return d->codePage;
}
bool DbfFile::hasProductionIndex() const
{
    return d->header.indexFlag != 0;
}
bool DbfFile::canWrite() const
{
    return d->file.writable();
}
FileSystem& DbfFile::fileSystem() const
{
    return *d->fs;
}
const std::shared_ptr<FileSystem>& DbfFile::sharedFileSystem() const
{
    return d->fs;
}
std::pair<quint64, quint64> DbfFile::identity() const
{
    return d->identity;
}

int DbfFile::fieldIndex(const QString& name) const
{
    const auto& fields = d->header.fields;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

CheckedIndex* DbfFile::checkedIndex()
{
    if (!hasProductionIndex())
        return nullptr;
    if (!d->index) {
        const QFileInfo table(d->path);
        const QString mdx = resolveFileName(table.completeBaseName() + QStringLiteral(".mdx"), table.path());
        d->index = std::make_unique<CheckedIndex>(*this, mdx);
    }
    return d->index.get();
}

MdxIndex* DbfFile::productionIndex()
{
    CheckedIndex* index = checkedIndex();
    return index ? &index->file() : nullptr;
}

DbfFile::Marks DbfFile::changeMarks() const
{
    Marks marks;
    marks.header.resize(DbfHeader::kLengthsEnd);
    marks.header.resize(d->file.read(0, marks.header.data(), marks.header.size()));
    std::tie(marks.size, marks.changed) = d->file.sizeAndTime();
    return marks;
}

quint32 DbfFile::recordCount()
{
    return d->recount();
}

void DbfFile::requireWhole()
{
    d->recount(true);
}

bool DbfFile::readRecord(quint32 recno, QByteArray& out)
{
    if (recno >= d->count && recno >= d->recount())
        return false;
    out.resize(d->header.recordLength);
    return d->file.read(d->offsetOf(recno), out.data(), out.size()) == out.size();
}

QVariant DbfFile::value(const char* record, int field, quint32 recno) const
{
    QVariant v;
    valueInto(record, field, v, recno);
    return v;
}

void DbfFile::valueInto(const char* record, int field, QVariant& out, quint32 recno) const
{
    const DbfField& f = fieldAt(field);
    const DbfCodec::Number read = DbfCodec::decodeInto(f, record, out, d->codePage);
    if (read == DbfCodec::Number::NotANumber || read == DbfCodec::Number::OutOfRange)
        unreadable(f, record, recno, read);
}

QVariant DbfFile::shownValue(const char* record, int field) const
{
    const DbfField& f = fieldAt(field);
    QVariant v;
    const DbfCodec::Number read = DbfCodec::decodeInto(f, record, v, d->codePage);
    if (read == DbfCodec::Number::NotANumber || read == DbfCodec::Number::OutOfRange)
        return d->codePage.decode(record + f.offset, f.width).trimmed();
    return v;
}

qsizetype DbfFile::textInto(const char* record, int field, char16_t* out) const
{
    return DbfCodec::decodeText(fieldAt(field), record, out, d->codePage);
}

bool DbfFile::number(const char* record, int field, double& out, quint32 recno) const
{
    const DbfField& f = fieldAt(field);
    const DbfCodec::Number read = DbfCodec::decodeNumber(f, record, out);
    if (read == DbfCodec::Number::NotANumber || read == DbfCodec::Number::OutOfRange)
        unreadable(f, record, recno, read);
    return read == DbfCodec::Number::Value;
}

void DbfFile::unreadable(const DbfField& f, const char* record, quint32 recno, DbfCodec::Number read) const
{
    const QString text = d->codePage.decode(record + f.offset, f.width).trimmed();
    if (read == DbfCodec::Number::NotANumber)
        throw DbfErrors::notANumberInRecord(d->name, f.name, recno, text);
    if (f.kind == FieldKind::SmallInt)
        throw DbfErrors::outOfRangeInRecord(d->name, f.name, recno, text, QStringLiteral("-32768"),
                                            QStringLiteral("32767"));
    throw DbfErrors::outOfRangeInRecord(d->name, f.name, recno, text, QStringLiteral("-1.7976931348623157e308"),
                                        QStringLiteral("1.7976931348623157e308"));
}

const DbfField& DbfFile::fieldAt(int field) const
{
    if (field < 0 || size_t(field) >= d->header.fields.size())
        throw DbfErrors::badFieldIndex(d->name, field);
    return d->header.fields[size_t(field)];
}

void DbfFile::setValue(QByteArray& record, int field, const QVariant& v) const
{
    const DbfField& f = fieldAt(field);
    d->checkRecord(record);
    DbfCodec::encode(f, record.data(), v, d->name, d->codePage);
}

QByteArray DbfFile::blankRecord() const
{
    return QByteArray(d->header.recordLength, ' ');
}

// Every write is refused before it starts when the file is read-only, cut
// short, or its production index could not be kept valid: a stale index
// hides records.
// The index is compared with the records first, and mended.
MdxIndex* DbfFile::indexForWrite()
{
    if (!canWrite())
        throw DbfErrors::readOnly(d->name);
    requireWhole();
    CheckedIndex* index = checkedIndex();
    return index ? &index->forWrite() : nullptr;
}

// The record in place, then the header's date, then the index; a failure
// on the way puts the record back as it was.
void DbfFile::writeRecord(quint32 recno, const QByteArray& record)
{
    d->checkRecord(record);
    MdxIndex* index = indexForWrite();
    d->requireAtPath();
    const quint32 count = d->recount();
    if (recno >= count)
        throw DbfErrors::noSuchRecord(d->name, recno, count);
    QByteArray before;
    if (!readRecord(recno, before))
        throw DbfErrors::noSuchRecord(d->name, recno, count);
    const qint64 at = d->offsetOf(recno);
    try {
        d->file.write(at, record.constData(), record.size());
        d->writeDate();
        if (index) {
            index->recordChanged(recno, before.constData(), record.constData());
            d->index->wrote({record.constData()});
        }
    } catch (const Failure& f) {
        undoAndThrow(f, [&] { d->putBack(at, before); });
    }
}

quint32 DbfFile::appendRecord(const QByteArray& record, const WhileLocked& whileLocked)
{
    return appendRecords({record}, whileLocked);
}

quint32 DbfFile::appendRecords(const std::vector<QByteArray>& records, const WhileLocked& whileLocked)
{
    if (records.empty())
        return d->recount();
    for (const QByteArray& r : records)
        d->checkRecord(r);
    MdxIndex* index = indexForWrite();
    d->requireAtPath();
    const std::unique_ptr<File> headerLock = d->lockHeader();
    const quint32 first = d->recount(true);
    if (records.size() > std::numeric_limits<quint32>::max() - first)
        throw DbfErrors::tableFull(d->name);
    QByteArray bytes;
    bytes.reserve(qsizetype(records.size()) * d->header.recordLength + 1);
    for (const QByteArray& r : records)
        bytes += r;
    bytes += DbfHeader::kFileEnd;
    const quint32 count = first + quint32(records.size());
    bool counted = false;
    try {
        // Records and end mark reach the disk before the count that commits them.
        d->file.write(d->offsetOf(first), bytes.constData(), bytes.size());
        d->file.barrier();
        d->writeCount(count);
        counted = true;
        d->writeDate();
        d->count = count;
        if (index) {
            std::vector<const char*> written;
            for (size_t i = 0; i < records.size(); ++i) {
                index->recordChanged(first + quint32(i), nullptr, records[i].constData());
                written.push_back(records[i].constData());
            }
            d->index->wrote(written);
        }
    } catch (const Failure& f) {
        // Keys an index took for records taken back are dropped by the next open's repair.
        undoAndThrow(f, [&] { d->takeBackAppend(first, counted); });
    }
    if (whileLocked)
        whileLocked(first);
    return first;
}

void DbfFile::deleteRecord(quint32 recno)
{
    MdxIndex* index = indexForWrite();
    d->requireAtPath();
    QByteArray record;
    if (!readRecord(recno, record))
        throw DbfErrors::noSuchRecord(d->name, recno, d->count);
    const QByteArray before = record;
    record[0] = '*';
    const qint64 at = d->offsetOf(recno);
    try {
        d->file.write(at, record.constData(), 1);
        d->writeDate();
        if (index) {
            index->recordChanged(recno, before.constData(), record.constData());
            d->index->wrote({});
        }
    } catch (const Failure& f) {
        undoAndThrow(f, [&] { d->putBack(at, before.left(1)); });
    }
}

DbfFile::Scanner::Scanner(DbfFile& file, quint32 first, quint32 end)
    : file_(file),
      next_(first),
      end_(std::min(end, file.recordCount()))
{
}

DbfFile::Scanner::~Scanner() = default;

const char* DbfFile::Scanner::next()
{
    if (next_ >= end_)
        return nullptr;
    if (next_ < blockFirst_ || next_ - blockFirst_ >= blockCount_) {
        fill();
        if (blockCount_ == 0)
            return nullptr;
    }
    recno_ = next_++;
    return block_.constData() + qint64(recno_ - blockFirst_) * file_.d->header.recordLength;
}

// Reads whole records only; a file cut short by another program ends the
// scan at the last whole record.
void DbfFile::Scanner::fill()
{
    const int length = file_.d->header.recordLength;
    const quint32 wanted = quint32(std::min<qint64>(std::max<qint64>(1, kScanBlockBytes / length), end_ - next_));
    block_.resize(qsizetype(wanted) * length);
    const qint64 got = file_.d->file.read(file_.d->offsetOf(next_), block_.data(), block_.size());
    blockFirst_ = next_;
    blockCount_ = quint32(got / length);
    if (blockCount_ < wanted)
        end_ = next_ + blockCount_;
}

} // namespace data
