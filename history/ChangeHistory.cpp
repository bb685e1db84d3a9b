/*
 * watch hangs a hook on a table so each posted change goes to record, which turns it into
 * HistoryRow values for append. append opens HISTORIA.DBF in the table's folder, creating it when
 * absent, finds its eight columns by name and writes all rows in one appendRecords call. A failure
 * comes back as notRecorded, with the original code and kind.
 */
#include "history/ChangeHistory.h"

#include "data/DbfErrors.h"
#include "data/DbfFile.h"
#include "data/FileLookup.h"
#include "history/HistoryErrors.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace history {

namespace {

// A workstation that makes the table writes its header right after
// creating the file; another one that finds the file empty waits this long.
constexpr int kNewFileWaitMs = 2000;

// When create fails yet the file exists, another process made it first and that file is used. A
// file still empty gets up to kNewFileWaitMs, polled every 10 ms, for its maker to write the
// header; after that, open gets it as it is.
std::shared_ptr<data::DbfFile> openHistory(const std::shared_ptr<data::FileSystem>& fs, const QString& dir)
{
    const QString path = data::resolveFileName(ChangeHistory::fileName, dir);
    if (!QFileInfo::exists(path)) {
        try {
            data::DbfFile::create(path, ChangeHistory::layout(), *fs);
        } catch (const data::Failure&) {
            if (!QFileInfo::exists(path))
                throw;
            // another workstation made it first: use theirs
        }
    }
    const QDeadlineTimer deadline(kNewFileWaitMs);
    while (QFileInfo(path).isFile() && QFileInfo(path).size() == 0 && !deadline.hasExpired())
        QThread::msleep(10);
    return data::DbfFile::open(path, fs);
}

// Throws fieldNotFound rather than returning -1, so append never writes through a bad index.
int column(const data::DbfFile& file, const char* name)
{
    const int at = file.fieldIndex(QString::fromLatin1(name));
    if (at < 0)
        throw data::DbfErrors::fieldNotFound(file.fileName(), QString::fromLatin1(name));
    return at;
}

} // namespace

std::vector<data::DbfField> ChangeHistory::layout()
{
    return data::DbfField::listFrom(
        QStringLiteral("KIEDY C 25; KTO C 32; HOST C 64; TABELA C 12; REKORD N 10; POLE C 10; BYLO C 100; JEST C 100"));
}

void ChangeHistory::watch(data::Table& table, const QStringList& keyFields)
{
    // The hook keeps its own copy of keyFields.
    table.setChangeHook([keyFields](const data::Table::Change& change) { record(change, keyFields); });
}

void ChangeHistory::record(const data::Table::Change& change, const QStringList& keyFields)
{
    // Author and time are taken once, so every row of one change shares KTO, HOST and KIEDY.
    const std::vector<HistoryRow> rows =
        HistoryRow::of(change, keyFields, Author::current(), QDateTime::currentDateTime());
    try {
        append(change.file.sharedFileSystem(), QFileInfo(change.file.path()).absolutePath(), rows);
    } catch (const data::Failure& why) {
        throw notRecorded(change.file.fileName(), why);
    }
}

void ChangeHistory::append(const std::shared_ptr<data::FileSystem>& fs, const QString& dir,
                           const std::vector<HistoryRow>& rows)
{
    // An edit with no changed shown value gives no rows and neither opens nor creates the history.
    if (rows.empty())
        return;
    const std::shared_ptr<data::DbfFile> file = openHistory(fs, dir);
    const int when = column(*file, "KIEDY");
    const int user = column(*file, "KTO");
    const int host = column(*file, "HOST");
    const int table = column(*file, "TABELA");
    const int record = column(*file, "REKORD");
    const int field = column(*file, "POLE");
    const int before = column(*file, "BYLO");
    const int after = column(*file, "JEST");
    std::vector<QByteArray> records;
    for (const HistoryRow& row : rows) {
        QByteArray r = file->blankRecord();
        file->setValue(r, when, row.when);
        file->setValue(r, user, row.user);
        file->setValue(r, host, row.host);
        file->setValue(r, table, row.table);
        file->setValue(r, record, row.record);
        file->setValue(r, field, row.field);
        file->setValue(r, before, row.before);
        file->setValue(r, after, row.after);
        records.push_back(r);
    }
    file->appendRecords(records);
}

data::Failure ChangeHistory::notRecorded(const QString& table, const data::Failure& why)
{
    return HistoryErrors::notRecorded(table, fileName, why);
}

} // namespace history
