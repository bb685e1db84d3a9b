#include "data/CheckedIndex.h"

#include "data/DbfCodec.h"
#include "data/DbfFile.h"
#include "data/FileLookup.h"
#include "data/MdxIndex.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace data {

namespace {

// Longer than the step in which file systems keep a file's time of change
// (a clock tick of the kernel, 4 or 10 ms on Linux).
constexpr qint64 kTimeStepNs = 50'000'000;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool isPad(char c)
{
    return c == ' ';
}

// A number as dBase writes one: blanks, an optional sign, digits with at
// most one point among them, blanks; or nothing but blanks, or asterisks (a
// blank too, keyed as 0 like one). Its key and its value then hold the same
// digits (up to 15 of them, as a double does).
bool plainNumber(const char* text, int width)
{
    if (DbfCodec::onlyAsterisks(text, width))
        return true;
    if (width > 15)
        return false;
    int i = 0;
    while (i < width && isPad(text[i]))
        ++i;
    if (i == width)
        return true;
    if (text[i] == '-' || text[i] == '+')
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < width && !isPad(text[i]); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            ++digits;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    while (i < width && isPad(text[i]))
        ++i;
    return i == width && digits > 0;
}

// True when `field` of `record` may read as a value whose key is not the
// field's key (see CheckedIndex::search).
bool oddValue(const DbfField& field, const char* record)
{
    const char* text = record + field.offset;
    switch (field.type) {
    case 'C': return std::memchr(text, '\0', size_t(field.width)) != nullptr;
    case 'N':
    case 'F': return !plainNumber(text, field.width);
    default: return true;
    }
}

} // namespace

CheckedIndex::CheckedIndex(DbfFile& table, QString path) : table_(table), path_(std::move(path))
{
}

CheckedIndex::~CheckedIndex() = default;

// Reads the header and tag table; what stops that is kept as the reason the
// index cannot be read.
void CheckedIndex::open()
{
    opened_ = true;
    failure_.reset();
    try {
        std::unique_ptr<MdxIndex> fresh =
            MdxIndex::open(path_, table_.fields(), table_.sharedFileSystem(), true, table_.codePage());
        // The object stays the same: what file() handed out still holds.
        if (index_)
            *index_ = std::move(*fresh);
        else
            index_ = std::move(fresh);
    } catch (const Failure& f) {
        index_.reset();
        failure_ = f;
    }
}

// Device, inode, size and time of change of the index file; none when it is
// missing (a file of that name in another letter case may come).
CheckedIndex::IndexMarks CheckedIndex::indexMarks()
{
    FileSystem& fs = table_.fileSystem();
    FileInfo file;
    if (fs.info(path_, file) != 0) {
        const QFileInfo info(path_);
        path_ = resolveFileName(info.fileName(), info.path());
        if (fs.info(path_, file) != 0)
            return {};
    }
    return {qint64(file.device), qint64(file.inode), file.size, file.changed};
}

void CheckedIndex::refresh(bool force)
{
    const Stamp now{table_.changeMarks(), indexMarks()};
    if (!force && checked_ && !recent_ && now == stamp_)
        return;
    recheck(now.table);
}

// A comparison made within the step of the files' times of a change may have
// missed another change in the same step, which left the times as they were.
void CheckedIndex::setStamp(const Stamp& stamp)
{
    stamp_ = stamp;
    recent_ = nowNs() - std::max(stamp.table.changed, stamp.index.changed) < kTimeStepNs;
}

// Compares the index with the records, and mends it where that may be done.
// An index that cannot be read or mended is no index to read by: the rows
// come from the records, and its failure refuses every write (forWrite()).
void CheckedIndex::recheck(const DbfFile::Marks& tableBefore)
{
    checked_ = false;
    memory_.clear();
    trusted_.clear();
    odd_.assign(table_.fields().size(), false);
    open();
    try {
        if (index_ && table_.canWrite() && !index_->writeRefusal()) {
            table_.requireWhole(); // records lost to a cut are no reason to drop their keys
            index_->repair(records());
        }
        // repair() leaves alone an index whose tag table changed to one it
        // cannot keep; that index is compared as one the table cannot write.
        if (index_ && table_.canWrite() && !index_->writeRefusal())
            trusted_.assign(index_->tags().size(), true);
        else if (index_)
            trusted_ = index_->check(records());
    } catch (const Failure& f) {
        index_.reset();
        failure_ = f;
    }
    setStamp({tableBefore, indexMarks()});
    checked_ = true;
}

// The table's records for the index to compare, noting on the way the
// fields whose values may not read as their keys. The records are counted
// at the first call, once the index holds its lock: a count taken before
// would miss records another program appended and indexed meanwhile, and a
// rebuild would drop their keys.
MdxIndex::RecordReader CheckedIndex::records()
{
    odd_.assign(table_.fields().size(), false);
    auto scan = std::make_shared<std::optional<DbfFile::Scanner>>();
    return [this, scan]() -> const char* {
        if (!*scan)
            scan->emplace(table_);
        const char* record = (*scan)->next();
        if (record)
            observe(record);
        return record;
    };
}

void CheckedIndex::observe(const char* record)
{
    const std::vector<DbfField>& fields = table_.fields();
    for (const MdxIndex::Tag& t : index_->tags()) {
        if (t.field >= 0 && !odd_[size_t(t.field)])
            odd_[size_t(t.field)] = oddValue(fields[size_t(t.field)], record);
    }
}

int CheckedIndex::tagOver(int field, bool fitting) const
{
    if (!index_)
        return -1;
    const std::vector<MdxIndex::Tag>& tags = index_->tags();
    for (size_t t = 0; t < tags.size(); ++t) {
        if (tags[t].field == field && (tags[t].fits || !fitting))
            return int(t);
    }
    return -1;
}

bool CheckedIndex::orders(int field)
{
    if (!opened_)
        open();
    if (field < 0 || size_t(field) >= table_.fields().size())
        return false;
    if (MdxKey::typeFor(table_.fields()[size_t(field)]).first == 0)
        return false;
    return !index_ || tagOver(field, false) >= 0;
}

bool CheckedIndex::hasTag(int field)
{
    if (!opened_)
        open();
    return tagOver(field, true) >= 0;
}

MdxKey CheckedIndex::keyOf(int field)
{
    if (!opened_)
        open();
    const int tag = tagOver(field, true);
    if (tag >= 0) {
        const MdxIndex::Tag& t = index_->tags()[size_t(tag)];
        return MdxKey(t.keyType, t.keyLength, t.descending);
    }
    const auto [type, length] = MdxKey::typeFor(table_.fields()[size_t(field)]);
    return MdxKey(type, length, false);
}

int CheckedIndex::trustedTag(int field) const
{
    const int tag = tagOver(field, true);
    return tag >= 0 && size_t(tag) < trusted_.size() && trusted_[size_t(tag)] ? tag : -1;
}

bool CheckedIndex::readsFile(int field)
{
    refresh();
    return trustedTag(field) >= 0;
}

const std::vector<MdxEntry>& CheckedIndex::memoryOrder(int field)
{
    const auto it = memory_.find(field);
    if (it != memory_.end())
        return it->second;
    const MdxKey key = keyOf(field);
    const DbfField& f = table_.fields()[size_t(field)];
    std::vector<MdxEntry> entries;
    DbfFile::Scanner scan(table_);
    while (const char* record = scan.next())
        entries.push_back({scan.recno(), key.fromRecord(f, record)});
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const MdxEntry& a, const MdxEntry& b) { return key.compare(a.key, b.key) < 0; });
    return memory_.emplace(field, std::move(entries)).first->second;
}

std::vector<quint32> CheckedIndex::range(int field, const QByteArray& from, const QByteArray& to)
{
    refresh();
    return rangeNow(field, from, to);
}

std::optional<std::vector<quint32>> CheckedIndex::search(int field, const QByteArray& from, const QByteArray& to)
{
    refresh();
    if (tagOver(field, true) < 0 || odd_[size_t(field)])
        return std::nullopt;
    return rangeNow(field, from, to);
}

std::vector<quint32> CheckedIndex::rangeNow(int field, const QByteArray& from, const QByteArray& to)
{
    const int tag = trustedTag(field);
    if (tag >= 0)
        return index_->range(tag, from, to);
    const MdxKey key = keyOf(field);
    const std::vector<MdxEntry>& order = memoryOrder(field);
    auto it = std::partition_point(order.begin(), order.end(),
                                   [&](const MdxEntry& e) { return key.compare(e.key, from) < 0; });
    std::vector<quint32> out;
    for (; it != order.end() && key.compare(it->key, to) <= 0; ++it)
        out.push_back(it->pointer);
    return out;
}

std::vector<quint32> CheckedIndex::find(int field, const QVariant& value)
{
    const QByteArray key = keyOf(field).fromValue(value, table_.codePage());
    if (key.isEmpty())
        return {};
    return range(field, key, key);
}

std::vector<quint32> CheckedIndex::walk(int field)
{
    refresh();
    const int tag = trustedTag(field);
    if (tag >= 0)
        return index_->walk(tag);
    std::vector<quint32> out;
    for (const MdxEntry& e : memoryOrder(field))
        out.push_back(e.pointer);
    return out;
}

MdxIndex& CheckedIndex::file()
{
    refresh();
    if (!index_)
        throw *failure_;
    return *index_;
}

// An index that could not be read or mended is tried again: what stopped
// it (another user's lock, a full disk) may be gone.
MdxIndex& CheckedIndex::forWrite()
{
    refresh(!index_);
    if (!index_)
        throw *failure_;
    index_->requireWritable();
    return *index_;
}

// Another program's change within the step of this write's time would go
// unseen until the files change again: a chance taken, rather than comparing
// the whole index after every post.
void CheckedIndex::wrote(const std::vector<const char*>& records)
{
    if (index_) {
        for (const char* r : records)
            observe(r);
    }
    stamp_ = {table_.changeMarks(), indexMarks()};
}

} // namespace data
