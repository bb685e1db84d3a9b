// A worker process changing and appending rows of the frequency table (with
// its production index) in a loop is killed with SIGKILL at random moments.
// It reports each change before it starts and once its post returned; after
// each kill the table must hold every reported change, the one in flight
// whole or not at all, open here and in the dBase peers, and its index must
// agree with the rows once an open has mended it. The seed is fixed and
// printed; OBW_CRASH_SEED replaces it. The same seed makes the same choices,
// though where a kill lands still depends on the machine's timing.

#include "tests/data/DbfTestSupport.h"
#include "tests/shared/SharedChecks.h"
#include "tests/shared/SharedRows.h"
#include "tests/shared/WorkerProcess.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <random>
#include <thread>

namespace {

using namespace shared_test;

constexpr int kKills = 20;
constexpr int kRowsBeforeCrash = 8;
const QString kTag = QStringLiteral("C");
const QString kIndex = QStringLiteral("CZESTOTL.MDX");

unsigned seed()
{
    const QByteArray given = qgetenv("OBW_CRASH_SEED");
    return given.isEmpty() ? 20240611u : given.toUInt();
}

// The rows as the worker's reports say they are, and the change it
// announced and has not reported done.
//
// An append writes its records and end mark, then the count that commits
// them. Killed in between, it leaves records that the count does not hold
// (this program, dbfdump and XBase go by the count) but that stand before the
// end mark, where python3-dbfread, which reads up to the end mark, shows
// them; the next append writes over them.
class Model {
public:
    Model()
    {
        for (const QVariantList& row : initialRows(kRowsBeforeCrash))
            rows_.push_back(row);
    }

    void take(const QString& line)
    {
        const QStringList w = line.split(QLatin1Char(' '));
        if (w.value(0) == QLatin1String("will") && w.value(1) == QLatin1String("append")) {
            pending_ = Change{-1, w.value(2).toInt()};
        } else if (w.value(0) == QLatin1String("will") && w.value(1) == QLatin1String("edit")) {
            pending_ = Change{w.value(2).toInt(), w.value(3).toInt()};
        } else if (w.value(0) == QLatin1String("done") && pending_ && pending_->number == w.value(2).toInt()) {
            if (pending_->recno < 0)
                uncounted_.clear();
            apply(*pending_);
            EXPECT_EQ(w.value(1).toInt(), pending_->recno < 0 ? int(rows_.size()) - 1 : pending_->recno)
                << "the row posted";
            pending_.reset();
            ++done_;
        } else {
            ADD_FAILURE() << "the worker wrote: " << line.toStdString();
        }
    }

    int done() const { return done_; }
    bool inFlight() const { return pending_.has_value(); }
    bool appending() const { return pending_ && pending_->recno < 0; }
    QStringList lines() const
    {
        QStringList out;
        for (const QVariantList& row : rows_)
            out << lineOf(false, row);
        return out;
    }

    // Appends cut off before their count whose records may still stand
    // after the last counted one: each kill's may have written them or not.
    const QStringList& uncounted() const { return uncounted_; }

    // Settles the change in flight by what the table holds: the one row it
    // touches may be as before or as after; everything else must be as
    // reported.
    void settle(const QStringList& found)
    {
        if (pending_) {
            Model after = *this;
            after.apply(*pending_);
            if (found == after.lines()) {
                *this = after;
                if (pending_->recno < 0)
                    uncounted_.clear();
            } else if (pending_->recno < 0) {
                uncounted_ << after.lines().back();
            }
        }
        pending_.reset();
    }

private:
    struct Change {
        int recno; // -1: an append
        int number;
    };

    void apply(const Change& c)
    {
        if (c.recno < 0)
            rows_.push_back(appendedRow(kTag, c.number));
        else
            applyEdit(rows_.at(size_t(c.recno)), kTag, c.number);
    }

    std::vector<QVariantList> rows_;
    std::optional<Change> pending_;
    QStringList uncounted_;
    int done_ = 0;
};

// One record a line, so that a failure shows the lines that differ.
std::string text(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

void copy(const QString& from, const QString& to)
{
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
}

} // namespace

TEST(SharedCrash, KilledWriterLosesAtMostTheChangeInFlight)
{
    const unsigned s = seed();
    SCOPED_TRACE(testing::Message() << "seed " << s << " (OBW_CRASH_SEED)");
    std::cout << "seed " << s << "\n";
    std::mt19937 random(s);
    testing_support::TempDir dir;
    testing_support::writeCzestotl(dir.path(), initialRows(kRowsBeforeCrash));
    Model model;
    QStringList snapshots;
    std::vector<QStringList> expected;
    std::vector<QStringList> uncounted;
    bool mendedByOpen = false;

    for (int k = 0; k < kKills; ++k) {
        const int waitFor = std::uniform_int_distribution<int>(0, 8)(random);
        const double moment = std::uniform_real_distribution<double>(0, 1)(random);
        SCOPED_TRACE(testing::Message() << "kill " << k << ": " << (mendedByOpen ? "in the open" : "after ") << waitFor
                                        << " changes, at " << moment << " of the next");
        {
            WorkerProcess worker(dir.path(), kTag);
            if (mendedByOpen) {
                // The index this worker's open will mend is the one the last
                // kill left stale: this kill comes during the open.
                ASSERT_EQ(worker.call(QStringLiteral("close")), QStringLiteral("ok"));
                worker.send(QStringLiteral("open ") + kTable + QStringLiteral(" C_OZN"));
                std::this_thread::sleep_for(std::chrono::microseconds(int(moment * 10000)));
                for (const QString& line : worker.kill())
                    EXPECT_EQ(line, QStringLiteral("ok"));
            } else {
                ASSERT_EQ(worker.call(QStringLiteral("open ") + kTable + QStringLiteral(" C_OZN")),
                          QStringLiteral("ok"));
                worker.send(QStringLiteral("churn %1 %2").arg(k * 10000).arg(random()));
                for (const int until = model.done() + waitFor; model.done() < until || !model.inFlight();) {
                    const QString line = worker.nextLine();
                    ASSERT_FALSE(line.isEmpty());
                    model.take(line);
                }
                std::this_thread::sleep_for(std::chrono::microseconds(int(moment * (model.appending() ? 4000 : 400))));
                for (const QString& line : worker.kill())
                    model.take(line);
            }
        }
        // Everything here reads copies, so that the next worker finds the
        // table as the kill left it and mends the index itself. This
        // program's open mends the index of its own copy.
        const QString peersCopy = dir.file(QStringLiteral("peers%1.dbf").arg(k));
        copy(dir.file(kTable), peersCopy);
        const QString ourDir = dir.file(QStringLiteral("after%1").arg(k));
        ASSERT_TRUE(QDir().mkdir(ourDir));
        const QString table = ourDir + QLatin1Char('/') + kTable;
        copy(dir.file(kTable), table);
        copy(dir.file(kIndex), ourDir + QLatin1Char('/') + kIndex);

        const QStringList found = ourLines(table);
        model.settle(found);
        ASSERT_EQ(text(found), text(model.lines()));
        const QByteArray staleOrNot = dbf_test::readFile(ourDir + QLatin1Char('/') + kIndex);
        expectIndexAgrees(table, true);
        mendedByOpen = !mendedByOpen && dbf_test::readFile(ourDir + QLatin1Char('/') + kIndex) != staleOrNot;
        snapshots << peersCopy;
        expected.push_back(found);
        uncounted.push_back(model.uncounted());
    }

    const std::vector<QStringList> dbfread = dbfreadLines(snapshots);
    const std::vector<QStringList> xbase = xbaseLines(snapshots);
    for (int k = 0; k < kKills; ++k) {
        SCOPED_TRACE(testing::Message() << "after kill " << k);
        QStringList byEndMark = expected[size_t(k)];
        const QStringList& seen = dbfread[size_t(k)];
        if (seen.size() == byEndMark.size() + 1 && uncounted[size_t(k)].contains(seen.back()))
            byEndMark << seen.back();
        EXPECT_EQ(text(seen), text(byEndMark)) << "dbfread";
        EXPECT_EQ(text(xbase[size_t(k)]), text(expected[size_t(k)])) << "Perl XBase";
        EXPECT_EQ(text(dbfdumpLines(snapshots[k])), text(expected[size_t(k)])) << "dbfdump";
    }
    EXPECT_GT(model.done(), kKills) << "the worker made changes between the kills";
    // A kill leaves no file behind in the folder: an index is mended in place.
    const QStringList left = QDir(dir.path()).entryList({QStringLiteral("CZESTOTL*")}, QDir::Files);
    EXPECT_EQ(left, (QStringList{QStringLiteral("CZESTOTL.DBF"), kIndex}));
}
