/*
 * Gives a table's rows either from the records in stored order, read afresh at each move, or from
 * a list of record numbers that the checked index gives once and that is kept until reread().
 * Deleted records are left out either way. The range source is asked each time the index list is
 * built, so a master's current key takes effect at that moment. removed() erases from the kept
 * list rather than reading the index again.
 */
#include "data/RowOrder.h"

#include "data/CheckedIndex.h"
#include "data/DbfFile.h"

#include <algorithm>

namespace data {

namespace {

// A record read alone costs a system call; reading the stretch the records
// lie in, block by block, costs about this many bytes per record before it
// is the dearer way.
constexpr qint64 kBytesPerRead = 16 * 1024;

// `keyed` without its deleted records, in the same order.
std::vector<quint32> liveOnly(DbfFile& file, const std::vector<quint32>& keyed)
{
    std::vector<quint32> live;
    if (keyed.empty())
        return live;
    const auto [low, high] = std::minmax_element(keyed.begin(), keyed.end());
    const quint32 first = *low;
    const qint64 span = qint64(*high) - qint64(first) + 1;
    // With keys {10, 12, 5000} and records of 100 bytes, the span costs 4991 * 100 = 499100 bytes,
    // more than 3 * 16384 = 49152, so each record is read alone. A run of 100 neighbouring keys
    // costs 10000 bytes, well under the limit, so it is scanned instead.
    if (span * file.recordLength() > qint64(keyed.size()) * kBytesPerRead) {
        QByteArray record;
        for (quint32 r : keyed) {
            // A record that cannot be read is left out, as if deleted.
            if (file.readRecord(r, record) && !DbfFile::isDeleted(record.constData()))
                live.push_back(r);
        }
        return live;
    }
    // Indexed by recno - first; a record the scan never reaches stays false and is left out.
    std::vector<bool> alive(size_t(span), false);
    DbfFile::Scanner scan(file, first);
    while (const char* record = scan.next()) {
        // The scan stops once it passes the highest keyed record.
        if (qint64(scan.recno()) - qint64(first) >= span)
            break;
        alive[scan.recno() - first] = !DbfFile::isDeleted(record);
    }
    for (quint32 r : keyed) {
        if (alive[r - first])
            live.push_back(r);
    }
    return live;
}

} // namespace

RowOrder::RowOrder(DbfFile& file, int keyField, RangeSource range)
    : file_(file),
      keyField_(keyField),
      range_(std::move(range))
{
}

RowOrder::~RowOrder() = default;

std::vector<quint32>& RowOrder::keyed()
{
    if (!keyed_) {
        CheckedIndex* index = file_.checkedIndex();
        const Range range = range_();
        std::vector<quint32> keys;
        // An Empty range consults no index and gives no rows.
        if (range.kind == Range::Kind::Key)
            keys = index->find(keyField_, range.key);
        else if (range.kind == Range::Kind::Whole)
            keys = index->walk(keyField_);
        // The index keeps the keys of deleted records, as dBase does.
        keyed_ = liveOnly(file_, keys);
    }
    return *keyed_;
}

const std::vector<quint32>& RowOrder::stored()
{
    if (!stored_) {
        std::vector<quint32> live;
        DbfFile::Scanner scan(file_);
        while (const char* record = scan.next()) {
            if (!DbfFile::isDeleted(record))
                live.push_back(scan.recno());
        }
        stored_ = std::move(live);
    }
    return *stored_;
}

// The nearest record from `recno` on (step +1) or back (step -1) that is not deleted.
qint64 RowOrder::liveFrom(qint64 recno, int step)
{
    const qint64 count = file_.recordCount();
    QByteArray record;
    // A start past the end is clamped to the last record; with no records the start is -1 and the
    // loop never runs.
    for (qint64 r = std::min(recno, count - 1); r >= 0 && r < count; r += step) {
        if (file_.readRecord(quint32(r), record) && !DbfFile::isDeleted(record.constData()))
            return r;
        if (step < 0 && r == 0)
            break;
    }
    return -1;
}

qint64 RowOrder::first()
{
    if (indexed())
        return keyed().empty() ? -1 : qint64(keyed().front());
    return liveFrom(0, +1);
}

qint64 RowOrder::last()
{
    if (indexed())
        return keyed().empty() ? -1 : qint64(keyed().back());
    // An empty file gives -1 as the start, and so -1.
    return liveFrom(qint64(file_.recordCount()) - 1, -1);
}

qint64 RowOrder::next(qint64 recno)
{
    if (indexed()) {
        const std::vector<quint32>& all = keyed();
        // A linear search; a record not among the rows, or the last row, gives -1.
        const auto it = std::find(all.begin(), all.end(), quint32(recno));
        return it != all.end() && it + 1 != all.end() ? qint64(*(it + 1)) : -1;
    }
    // Moving past the last record gives -1 rather than staying on it.
    return recno + 1 < qint64(file_.recordCount()) ? liveFrom(recno + 1, +1) : -1;
}

qint64 RowOrder::prior(qint64 recno)
{
    if (indexed()) {
        const std::vector<quint32>& all = keyed();
        const auto it = std::find(all.begin(), all.end(), quint32(recno));
        return it != all.end() && it != all.begin() ? qint64(*(it - 1)) : -1;
    }
    return recno > 0 ? liveFrom(recno - 1, -1) : -1;
}

const std::vector<quint32>& RowOrder::rows()
{
    return indexed() ? keyed() : stored();
}

int RowOrder::rowOf(qint64 recno)
{
    const std::vector<quint32>& all = rows();
    // The stored order is sorted; an index order is not.
    const auto it = indexed() ? std::find(all.begin(), all.end(), quint32(recno))
                              : std::lower_bound(all.begin(), all.end(), quint32(recno));
    // lower_bound only finds a place, so an exact match is still needed.
    return it != all.end() && *it == quint32(recno) ? int(it - all.begin()) : -1;
}

bool RowOrder::holds(qint64 recno)
{
    if (indexed())
        return rowOf(recno) >= 0;
    QByteArray record;
    // A negative recno, or one that cannot be read, is not a row.
    return recno >= 0 && file_.readRecord(quint32(recno), record) && !DbfFile::isDeleted(record.constData());
}

void RowOrder::reread()
{
    stored_.reset();
    keyed_.reset();
    // The index is read again at once, so the next move sees the new list; the stored list is
    // rebuilt only when a grid asks.
    if (indexed())
        keyed();
}

qint64 RowOrder::removed(quint32 recno)
{
    stored_.reset();
    if (!indexed()) {
        const qint64 after = liveFrom(qint64(recno) + 1, +1);
        // Removing 7 in stored order stands on the first live record after 7. If there is none, it
        // stands on the nearest live one before 7, and on -1 when none is left.
        return after >= 0 ? after : liveFrom(qint64(recno) - 1, -1);
    }
    std::vector<quint32>& all = keyed();
    const auto it = std::find(all.begin(), all.end(), recno);
    // The row is taken before the erase. With {4, 9, 2}, removing 9 gives row 1 and then 2;
    // removing 2 gives row 2, past the end, and so the last row, 4. A recno not in the list also
    // falls to the last row.
    const size_t row = size_t(it - all.begin());
    if (it != all.end())
        all.erase(it);
    if (row < all.size())
        return all[row];
    return all.empty() ? -1 : qint64(all.back());
}

} // namespace data
