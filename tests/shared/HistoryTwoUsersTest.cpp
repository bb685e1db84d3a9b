// Two workstations changing one table folder at once, each a worker process
// (TableWorker.cpp) whose tables record their changes in HISTORIA.DBF: both
// get every change, the rows of one change together; an added row is one
// history row holding its values (the worker names every field its key).

#include "data/DbfFile.h"
#include "history/HistoryRow.h"
#include "tests/shared/SharedRows.h"
#include "tests/shared/WorkerProcess.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"

#include <QHash>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

namespace {

using namespace shared_test;

// One row of the history file: the record it names, the field, and that field's text before and
// after the change.
struct FieldChange {
    qint64 record;
    QString field;
    QString before;
    QString after;
};

// One change: the rows of one record whose fields follow in table order,
// or one added record.
struct Change {
    // Record number from REKORD, compared below with recordsByColour's numbers, which count from
    // 1.
    qint64 record = 0;
    bool added = false;
    // Keyed by field name, so a field written twice in one change keeps only its last row here,
    // while order lists it twice.
    QHash<QString, FieldChange> fields;
    QStringList order;
};

// Reads the history file in record order and folds its rows into changes. An insert-mark row is
// one whole added change. Any other row joins the last change while it names the same record and
// its field lies later in kColumns than the previous row's field. For example, rows for record 3
// naming C_OZN, CZESTOTL and KOLOR make one change, and a further C_OZN row for record 3 starts
// the next, because its column 3 is not past 5.
std::vector<Change> changesIn(const QString& path)
{
    const auto file = data::DbfFile::open(path, testing_support::platformFiles());
    const auto at = [&](const char* name) { return file->fieldIndex(QString::fromLatin1(name)); };
    const int record = at("REKORD"), field = at("POLE"), before = at("BYLO"), after = at("JEST");
    std::vector<Change> changes;
    int lastColumn = -1;
    data::DbfFile::Scanner scan(*file);
    while (const char* r = scan.next()) {
        const FieldChange row{
            qint64(file->value(r, record, scan.recno()).toDouble()), file->value(r, field, scan.recno()).toString(),
            file->value(r, before, scan.recno()).toString(), file->value(r, after, scan.recno()).toString()};
        if (row.field == history::HistoryRow::insertMark) {
            // A row built from just the mark and the stored text; its keyValues() supply the
            // inserted fields, each recorded with an empty before.
            history::HistoryRow added{};
            added.field = row.field;
            added.after = row.after;
            changes.push_back({row.record, true, {}, {}});
            for (const auto& [name, value] : added.keyValues()) {
                changes.back().fields.insert(name, {row.record, name, QString(), value});
                changes.back().order << name;
            }
            // Past every column index, so whatever row follows an insert starts a change of its
            // own.
            lastColumn = int(kColumns.size());
            continue;
        }
        // A field not in kColumns gives -1, which is never past lastColumn, so such a row always
        // opens a new change.
        const int column = int(kColumns.indexOf(row.field));
        if (changes.empty() || changes.back().record != row.record || column <= lastColumn)
            changes.push_back({row.record, false, {}, {}});
        changes.back().fields.insert(row.field, row);
        changes.back().order << row.field;
        lastColumn = column;
    }
    return changes;
}

// The record (from 1) of each row of the table, by its KOLOR.
QHash<QString, qint64> recordsByColour(const QString& path)
{
    const auto file = data::DbfFile::open(path, testing_support::platformFiles());
    const int kolor = file->fieldIndex(QStringLiteral("KOLOR"));
    QHash<QString, qint64> records;
    data::DbfFile::Scanner scan(*file);
    while (const char* r = scan.next())
        records.insert(file->value(r, kolor, scan.recno()).toString(), qint64(scan.recno()) + 1);
    return records;
}

// Five starting rows; A and B each append 80 rows at once, then A makes 40 edits while C appends
// 80. Every change writes a KOLOR of its own, so the history is checked change by change against
// the colours each worker writes.
TEST(HistoryOfTwoUsers, BothGetEveryRowOfEveryChangeEachChangeInOnePiece)
{
    constexpr int kAppends = 80;
    constexpr int kEdits = 40;
    testing_support::TempDir dir;
    testing_support::writeCzestotl(dir.path(), initialRows(5));
    std::map<char, std::unique_ptr<WorkerProcess>> workers;
    for (char tag : {'A', 'B', 'C'}) {
        workers[tag] = std::make_unique<WorkerProcess>(dir.path(), QString(QLatin1Char(tag)));
        ASSERT_EQ(workers[tag]->call(QStringLiteral("history")), QStringLiteral("ok"));
        ASSERT_EQ(workers[tag]->call(QStringLiteral("open ") + kTable), QStringLiteral("ok"));
    }
    // Two appending at once, then one editing while another appends.
    for (const auto& [first, second, command] : {std::tuple{'A', 'B', QStringLiteral("append %1").arg(kAppends)},
                                                 std::tuple{'A', 'C', QStringLiteral("edits %1").arg(kEdits)}}) {
        // Both commands go out before either reply is awaited, so the two workers run at the same
        // time.
        workers[first]->send(command);
        workers[second]->send(QStringLiteral("append %1").arg(kAppends));
        EXPECT_EQ(workers[first]->nextLine(), QStringLiteral("ok"));
        EXPECT_EQ(workers[second]->nextLine(), QStringLiteral("ok"));
    }
    // Drops every worker before the history and the table are read.
    workers.clear();

    QHash<QString, const Change*> byColour; // the KOLOR a change wrote
    const std::vector<Change> changes = changesIn(dir.file(QStringLiteral("HISTORIA.DBF")));
    // Each change must carry KOLOR, and a colour found in two changes means one change came out
    // split or twice.
    for (const Change& c : changes) {
        ASSERT_TRUE(c.fields.contains(QStringLiteral("KOLOR"))) << "record " << c.record;
        const QString colour = c.fields.value(QStringLiteral("KOLOR")).after;
        EXPECT_FALSE(byColour.contains(colour)) << "twice: " << colour.toStdString();
        byColour.insert(colour, &c);
    }
    const QHash<QString, qint64> records = recordsByColour(dir.file(kTable));
    for (char tag : {'A', 'B', 'C'}) {
        for (int i = 0; i < kAppends; ++i) {
            const QString colour = QStringLiteral("%1-%2").arg(QLatin1Char(tag)).arg(i);
            SCOPED_TRACE(colour.toStdString());
            const Change* c = byColour.value(colour);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->record, records.value(colour));
            EXPECT_TRUE(c->added);
            EXPECT_EQ(c->order, kColumns) << "an insert records its key, every field here, in order";
            EXPECT_EQ(c->fields.value(QStringLiteral("EOT")).after, QString(QLatin1Char(tag)));
            EXPECT_EQ(c->fields.value(QStringLiteral("KOLOR")).before, QString());
        }
    }
    for (int i = 0; i < kEdits; ++i) {
        const QString colour = QStringLiteral("Ae%1").arg(i);
        SCOPED_TRACE(colour.toStdString());
        const Change* c = byColour.value(colour);
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->added);
        // The edits are expected to cycle over the five starting rows: edit 7 lands on record 3
        // and finds Ae2, the colour edit 2 left there.
        EXPECT_EQ(c->record, i % 5 + 1);
        EXPECT_EQ(c->fields.value(QStringLiteral("KOLOR")).before,
                  i < 5 ? QStringLiteral("r%1").arg(i) : QStringLiteral("Ae%1").arg(i - 5));
        EXPECT_EQ(c->fields.value(QStringLiteral("CZESTOTL")).after, QString::number(200000 + i));
    }
    // Every insert and every edit, and nothing else.
    EXPECT_EQ(changes.size(), size_t(3 * kAppends + kEdits));
}

} // namespace
