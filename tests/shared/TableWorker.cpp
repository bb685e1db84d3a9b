// Another user of a table folder, for the tests of this folder: a process
// of its own that drives data::Table as the program does. It reads commands
// from standard input, one a line, and answers each with one line, "ok" or
// "ok <text>", or "fail <message>" with line breaks written as \n:
//
//   open <table> [<index field>]   close
//   row <n>             moves to row n (stored or index order)
//   edit | post | cancel | insert | delete | state | recno
//   set <field> <text>  get <field>
//   append <n>          appends appendedRow(tag, 0..n-1), one post each
//   edits <n>           edit i (0..n-1) changes row i % 5 by applyEdit, each
//                       through the table opened afresh, as a window opened
//                       for one change opens it
//   hold-header | release-header | hold-record <n>
//                       a lock as other dBase programs take it (ByteLock,
//                       record n counted from 1)
//   history             records the changes of every table it opens from
//                       now on in HISTORIA.DBF, as the data-entry windows do
//   quit                ends at once, an edit left as it is
//   churn <first> <seed>
//                       changes and appends rows for ever, numbering the
//                       changes from <first>; writes "will edit <recno> <i>"
//                       or "will append <i>" before each and "done" after
//                       its post returned
//
//   table_worker <tag>

#include "data/DbfFile.h"
#include "data/DbfFileLock.h"
#include "data/Failure.h"
#include "data/FileLookup.h"
#include "data/Station.h"
#include "data/Table.h"
#include "history/ChangeHistory.h"
#include "tests/shared/ByteLock.h"
#include "tests/shared/SharedRows.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <string>

namespace {

void say(const QString& line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size())
        || std::fflush(stdout) != 0)
        std::_Exit(3); // the test is gone
}

class TableWorker {
public:
    explicit TableWorker(QString tag) : tag_(std::move(tag)) { }

    // The answer to one command; a data::Failure is the command's "fail".
    QString run(const QStringList& words);

private:
    void open(const QString& name, const QString& indexField);
    data::Table& table();
    void setRow(const QVariantList& row);
    void append(int count);
    void edits(int count);
    [[noreturn]] void churn(int first, unsigned seed);
    shared_test::ByteLock& byteLock();

    QString tag_;
    // A program of its own, started in the station's folder.
    data::Station station_{QDir::currentPath(), data::FileSystem::standard()};
    std::unique_ptr<data::Table> table_;
    std::unique_ptr<shared_test::ByteLock> byteLock_;
    bool history_ = false;
};

data::Table& TableWorker::table()
{
    if (!table_)
        throw data::Failure(data::Failure::Code::Refused, QStringLiteral("worker"), QStringLiteral("no table is open"));
    return *table_;
}

void TableWorker::open(const QString& name, const QString& indexField)
{
    table_ = std::make_unique<data::Table>(station_);
    table_->setTableName(name);
    table_->setIndexFieldNames(indexField);
    const auto file = data::DbfFile::open(station_.filePath(name), station_.sharedFileSystem());
    QStringList names;
    for (const data::DbfField& f : file->fields()) {
        table_->addField(f.name, f.kind, f.kind == data::FieldKind::Text ? f.width : 0);
        names << f.name;
    }
    // An added row is recorded with all its values, so the tests can tell
    // whose append it was.
    if (history_)
        history::ChangeHistory::watch(*table_, names);
    table_->open();
    byteLock_.reset();
    byteLock_ = std::make_unique<shared_test::ByteLock>(station_.filePath(name));
}

void TableWorker::setRow(const QVariantList& row)
{
    for (qsizetype i = 0; i < row.size(); ++i)
        table().fieldByName(shared_test::kColumns[i])->setValue(row[i]);
}

void TableWorker::append(int count)
{
    for (int i = 0; i < count; ++i) {
        table().insert();
        setRow(shared_test::appendedRow(tag_, i));
        try {
            table().post();
        } catch (const data::Failure&) {
            table().cancel();
            throw;
        }
    }
}

void TableWorker::edits(int count)
{
    const QString name = table().tableName();
    for (int i = 0; i < count; ++i) {
        table_.reset();
        open(name, QString());
        table().moveToRow(i % 5);
        table().edit();
        QVariantList row;
        for (const QString& c : shared_test::kColumns)
            row << table().fieldByName(c)->value();
        shared_test::applyEdit(row, tag_, i);
        setRow(row);
        table().post();
    }
}

void TableWorker::churn(int first, unsigned seed)
{
    std::mt19937 random(seed);
    data::Table& t = table();
    for (int i = first;; ++i) {
        const int rows = t.rowCount();
        if (rows == 0 || random() % 5 < 2) {
            say(QStringLiteral("will append %1").arg(i));
            t.insert();
            setRow(shared_test::appendedRow(tag_, i));
        } else {
            t.moveToRow(int(random() % unsigned(rows)));
            say(QStringLiteral("will edit %1 %2").arg(t.currentRecno()).arg(i));
            t.edit();
            QVariantList row;
            for (const QString& c : shared_test::kColumns)
                row << t.fieldByName(c)->value();
            shared_test::applyEdit(row, tag_, i);
            setRow(row);
        }
        t.post();
        say(QStringLiteral("done %1 %2").arg(t.currentRecno()).arg(i));
    }
}

shared_test::ByteLock& TableWorker::byteLock()
{
    if (!byteLock_)
        throw data::Failure(data::Failure::Code::Refused, QStringLiteral("worker"), QStringLiteral("no table is open"));
    return *byteLock_;
}

QString TableWorker::run(const QStringList& words)
{
    const QString command = words.value(0);
    const QString arg = words.value(1);
    if (command == QLatin1String("open"))
        open(arg, words.value(2));
    else if (command == QLatin1String("history"))
        history_ = true;
    else if (command == QLatin1String("close"))
        table_.reset();
    else if (command == QLatin1String("row"))
        table().moveToRow(arg.toInt());
    else if (command == QLatin1String("edit"))
        table().edit();
    else if (command == QLatin1String("post"))
        table().post();
    else if (command == QLatin1String("cancel"))
        table().cancel();
    else if (command == QLatin1String("insert"))
        table().insert();
    else if (command == QLatin1String("delete"))
        table().remove();
    else if (command == QLatin1String("state"))
        return QString::fromLatin1(table().state() == data::DataSet::State::Edit         ? "edit"
                                       : table().state() == data::DataSet::State::Insert ? "insert"
                                                                                         : "browse");
    else if (command == QLatin1String("recno"))
        return QString::number(table().currentRecno());
    else if (command == QLatin1String("set"))
        table().fieldByName(arg)->setAsString(words.mid(2).join(QLatin1Char(' ')));
    else if (command == QLatin1String("get"))
        return table().fieldByName(arg)->asString();
    else if (command == QLatin1String("append"))
        append(arg.toInt());
    else if (command == QLatin1String("edits"))
        edits(arg.toInt());
    else if (command == QLatin1String("churn"))
        churn(arg.toInt(), words.value(2).toUInt());
    else if (command == QLatin1String("hold-header"))
        byteLock().hold(data::DbfFileLock::kHeaderOffset);
    else if (command == QLatin1String("release-header"))
        byteLock().release(data::DbfFileLock::kHeaderOffset);
    else if (command == QLatin1String("hold-record"))
        byteLock().hold(0xEFFFFFFE - arg.toLongLong());
    else if (command == QLatin1String("quit"))
        std::_Exit(0);
    else
        throw data::Failure(data::Failure::Code::Refused, QStringLiteral("worker"),
                            QStringLiteral("unknown command ") + command);
    return QString();
}

} // namespace

int main(int argc, char** argv)
{
    TableWorker worker(QString::fromLocal8Bit(argc > 1 ? argv[1] : "W"));
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        try {
            const QString text = worker.run(words);
            say(text.isEmpty() ? QStringLiteral("ok") : QStringLiteral("ok ") + text);
        } catch (const data::Failure& f) {
            say(QStringLiteral("fail ") + QString(f.message()).replace(QLatin1Char('\n'), QLatin1String("\\n")));
        }
    }
    return 0;
}
