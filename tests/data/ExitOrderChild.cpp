// Opens the first table of its process in the given order, through a
// statement or through a table, reads a value, and ends as the program
// ends: the station with its SQL engine, which still holds the statement's
// table, goes with the static objects, after main() returned.
//   exit_order_child <folder> statement-first|table-first
// Prints the value read each way.

#include "data/Query.h"
#include "data/Station.h"
#include "data/Table.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstring>

namespace {

int byStatement(data::Station& station)
{
    data::Query q(station);
    q.setSql({QStringLiteral("select NR from t where NR = 2")});
    q.addField(QStringLiteral("NR"), data::FieldKind::SmallInt);
    q.open();
    return q.fieldByName(QStringLiteral("NR"))->asInteger();
}

int byTable(data::Station& station)
{
    data::Table t(station);
    t.setTableName(QStringLiteral("T.DBF"));
    t.addField(QStringLiteral("NR"), data::FieldKind::SmallInt);
    t.open();
    t.last();
    return t.fieldByName(QStringLiteral("NR"))->asInteger();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    static data::Station station(QDir(QString::fromLocal8Bit(argv[1])).absolutePath(), data::FileSystem::standard());
    const bool statementFirst = std::strcmp(argv[2], "statement-first") == 0;
    const int first = statementFirst ? byStatement(station) : byTable(station);
    const int second = statementFirst ? byTable(station) : byStatement(station);
    std::printf("%d %d\n", first, second);
    return 0;
}
