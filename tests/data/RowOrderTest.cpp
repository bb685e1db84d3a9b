// data::RowOrder over a small frequency table with deleted records at both
// ends and in the middle: stored order, the whole index and detail ranges
// move, list and lose rows alike, and a record that gets or loses the key
// joins or leaves a range once the rows are read again.

#include "data/RowOrder.h"
#include "data/DbfFile.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using data::RowOrder;
using Rows = std::vector<quint32>;
using Kind = RowOrder::Range::Kind;

// C_OZN of records 0 to 7; records 0, 4 and 7 are deleted.
const int kKeys[] = {21, 15, 21, 10, 21, 80, 21, 15};
// The live records are therefore 1, 2, 3, 5 and 6, as the stored-order case expects.
const quint32 kDeleted[] = {0, 4, 7};

std::shared_ptr<data::DbfFile> frequencies(const testing_support::TempDir& dir)
{
    // Every row is the same except for C_OZN, which comes from kKeys.
    std::vector<QVariantList> rows;
    for (int key : kKeys)
        rows.push_back({QStringLiteral("3-7"), 21, 1, key, 2170, QStringLiteral("r")});
    testing_support::writeCzestotl(dir.path(), rows);
    auto file = data::DbfFile::open(dir.file(QStringLiteral("CZESTOTL.DBF")), testing_support::platformFiles());
    // The records are marked deleted through the file, after it has been written.
    for (quint32 r : kDeleted)
        file->deleteRecord(r);
    return file;
}

struct OrderCase {
    const char* name;
    // False opens the order with no key field, and it then ignores the range.
    bool indexed;
    RowOrder::Range range;
    Rows rows;
};

// The live keys are 1:15, 2:21, 3:10, 5:80 and 6:21. In key order that gives 10→3, 15→1, 21→2 and
// 6, 80→5, so the whole index is {3,1,2,6,5}. Record 7 also holds 15 but is deleted, so the range
// of 15 is {1} only.
const OrderCase kOrders[] = {
    {"stored order", false, {}, {1, 2, 3, 5, 6}},
    {"whole index", true, {Kind::Whole, {}}, {3, 1, 2, 6, 5}},
    {"range of 21", true, {Kind::Key, 21}, {2, 6}},
    {"range of one row", true, {Kind::Key, 15}, {1}},
    {"range of a key no record has", true, {Kind::Key, 99}, {}},
    {"empty range", true, {Kind::Empty, {}}, {}},
};

std::unique_ptr<RowOrder> orderOf(data::DbfFile& file, const OrderCase& c)
{
    // -1 is passed as the key field for stored order.
    const int keyField = c.indexed ? file.fieldIndex(QStringLiteral("C_OZN")) : -1;
    // The range is copied into the lambda, so the order never refers back to the case.
    return std::make_unique<RowOrder>(file, keyField, [range = c.range] { return range; });
}

Rows walk(qint64 from, const std::function<qint64(qint64)>& step)
{
    Rows out;
    // A negative position ends the walk. The cap of 20 bounds a walk that would otherwise never
    // end.
    for (qint64 r = from; r >= 0 && out.size() < 20; r = step(r))
        out.push_back(quint32(r));
    return out;
}

TEST(RowOrder, MovesAndGridRowsAgree)
{
    testing_support::TempDir dir;
    const auto file = frequencies(dir);
    for (const OrderCase& c : kOrders) {
        SCOPED_TRACE(c.name);
        const auto order = orderOf(*file, c);
        EXPECT_EQ(order->rows(), c.rows);
        EXPECT_EQ(walk(order->first(), [&](qint64 r) { return order->next(r); }), c.rows);
        // Walking back from last() must give the same rows reversed.
        EXPECT_EQ(walk(order->last(), [&](qint64 r) { return order->prior(r); }), Rows(c.rows.rbegin(), c.rows.rend()));
        for (size_t i = 0; i < c.rows.size(); ++i) {
            // rowOf() gives each record's position in rows().
            EXPECT_EQ(order->rowOf(c.rows[i]), int(i));
            EXPECT_TRUE(order->holds(c.rows[i]));
        }
        for (quint32 r : kDeleted) {
            EXPECT_EQ(order->rowOf(r), -1) << r;
            EXPECT_FALSE(order->holds(r)) << r;
        }
    }
}

TEST(RowOrder, DeletingARowStandsOnTheOneAfterItOrElseTheLast)
{
    for (const OrderCase& c : kOrders) {
        for (size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(std::string(c.name) + ", row " + std::to_string(i));
            // Each case and row gets a fresh file, so one deletion does not carry over to the
            // next.
            testing_support::TempDir dir;
            const auto file = frequencies(dir);
            const auto order = orderOf(*file, c);
            // The rows are read before the deletion, so removed() works from an order that still
            // holds the record.
            order->rows();
            const quint32 gone = c.rows[i];
            file->deleteRecord(gone);
            // For the whole index, deleting row 1 (record 1) stands on record 2, and deleting the
            // last row (record 5) falls back to record 6. A single row leaves -1.
            const qint64 expected = i + 1 < c.rows.size() ? qint64(c.rows[i + 1]) : i > 0 ? qint64(c.rows[i - 1]) : -1;
            EXPECT_EQ(order->removed(gone), expected);
            Rows left = c.rows;
            left.erase(left.begin() + qint64(i));
            EXPECT_EQ(order->rows(), left);
        }
    }
}

// Posts of another data set over the same file, each followed by reading the rows again.
TEST(RowOrder, ARecordJoinsOrLeavesTheRangeWhenTheRowsAreReadAgain)
{
    testing_support::TempDir dir;
    const auto file = frequencies(dir);
    const int key = file->fieldIndex(QStringLiteral("C_OZN"));
    const auto setKey = [&](quint32 recno, int value) {
        // Reads the record, sets C_OZN and writes the record back in place.
        QByteArray record;
        ASSERT_TRUE(file->readRecord(recno, record));
        file->setValue(record, key, value);
        file->writeRecord(recno, record);
    };
    const auto append = [&](int value) {
        QByteArray record;
        // Uses live record 1 as the template, so the appended record is live and only its key
        // differs.
        ASSERT_TRUE(file->readRecord(1, record));
        file->setValue(record, key, value);
        file->appendRecord(record);
    };
    struct Step {
        const char* name;
        std::function<void()> change;
        Rows range;
        Rows whole;
    };
    // The steps build on each other, so each expectation assumes the steps before it. Record 2
    // becoming 80 joins 5 among the 80s in record order, giving {…,2,5}. The append takes record
    // number 8. Record 4 is deleted, so giving it 21 changes neither list.
    const Step steps[] = {
        {"10 becomes 21", [&] { setKey(3, 21); }, {2, 3, 6}, {1, 2, 3, 6, 5}},
        {"21 becomes 80", [&] { setKey(2, 80); }, {3, 6}, {1, 3, 6, 2, 5}},
        {"21 appended", [&] { append(21); }, {3, 6, 8}, {1, 3, 6, 8, 2, 5}},
        {"a 21 deleted", [&] { file->deleteRecord(6); }, {3, 8}, {1, 3, 8, 2, 5}},
        {"a deleted record gets 21", [&] { setKey(4, 21); }, {3, 8}, {1, 3, 8, 2, 5}},
    };
    RowOrder range(*file, key, [] { return RowOrder::Range{Kind::Key, 21}; });
    RowOrder whole(*file, key, [] { return RowOrder::Range{Kind::Whole, {}}; });
    // Both orders read their rows before any change, so each reread() starts from a loaded state.
    range.rows();
    whole.rows();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        // A change shows only after reread(); without it, rows() would not be expected to pick the
        // change up.
        range.reread();
        whole.reread();
        EXPECT_EQ(range.rows(), s.range);
        EXPECT_EQ(whole.rows(), s.whole);
        EXPECT_EQ(range.first(), s.range.empty() ? -1 : qint64(s.range.front()));
    }
}

} // namespace
