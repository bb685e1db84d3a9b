#pragma once

#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace data {

class DbfFile;

// The rows a table's data set moves through, in their order: the records
// that are not deleted, in stored order, or in the key order of an index
// tag, or only those whose key is a master's value (the detail range).
// It stands apart from Table so that the cursor, the record locks and the
// edit buffer never ask which order is in force.
//
// Record numbers are 0-based; -1 stands for no record.
class RowOrder {
public:
    // What an index order holds: every record of the tag, those whose key
    // is `key`, or none (a master with no row or a blank key).
    struct Range {
        enum class Kind { Whole, Key, Empty };
        Kind kind = Kind::Whole;
        QVariant key;
    };
    // Asked each time the index is read for the rows.
    using RangeSource = std::function<Range()>;

    // `keyField` -1: stored order, and `range` is never asked. Otherwise the
    // index is first read when the rows are first needed, so that making
    // the order reads and writes nothing.
    RowOrder(DbfFile& file, int keyField, RangeSource range);
    ~RowOrder();
    RowOrder(const RowOrder&) = delete;
    RowOrder& operator=(const RowOrder&) = delete;

    // The record a move stands on, -1 when there is none. In stored order a
    // move reads the file as it is now, and so sees what another data set or
    // process appended or deleted; an index order moves among its rows as
    // last read.
    qint64 first();
    qint64 last();
    qint64 next(qint64 recno);
    qint64 prior(qint64 recno);

    // Every row in order, as a grid lists them, and the place of `recno`
    // among them (-1 when it is none of them). The stored order is read once
    // a grid asks, and again after reread() or removed().
    const std::vector<quint32>& rows();
    int rowOf(qint64 recno);
    // Whether record `recno` is one of the rows: not deleted, and in an
    // index order, among the keys the index gave when last read.
    bool holds(qint64 recno);

    // The rows read again: after a post, a refresh, or a move of the master.
    void reread();
    // After this data set deleted `recno`: the record to stand on, the row
    // that took its place or else the last.
    qint64 removed(quint32 recno);

private:
    bool indexed() const { return keyField_ >= 0; }
    std::vector<quint32>& keyed();
    const std::vector<quint32>& stored();
    qint64 liveFrom(qint64 recno, int step);

    DbfFile& file_;
    int keyField_;
    RangeSource range_;
    // Rows by index, read when first needed; deleted records left out.
    std::optional<std::vector<quint32>> keyed_;
    // Stored-order rows, built only when a grid asks.
    std::optional<std::vector<quint32>> stored_;
};

} // namespace data
