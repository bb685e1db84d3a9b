// The program's data objects go in a fixed order at its end whichever of
// them opened the first table: a process that ran a statement before any
// table was open ends cleanly (the sanitizer build reports any use of a
// released object, and the child's failure code fails the test).

#include "tests/data/DbfTestSupport.h"
#include "tests/support/TempDir.h"

#include <QProcess>

#include <gtest/gtest.h>

TEST(ExitOrder, ProcessEndsCleanlyWhicheverOpenedTheFirstTable)
{
    testing_support::TempDir dir;
    dbf_test::makeTable(dir.file(QStringLiteral("T.DBF")), QStringLiteral("NR N 2"), {{false, {1}}, {false, {2}}});
    for (const char* order : {"statement-first", "table-first"}) {
        SCOPED_TRACE(order);
        QProcess child;
        child.start(QStringLiteral(OBW_EXIT_ORDER_CHILD), {dir.path(), QString::fromLatin1(order)});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << errors.toStdString();
        EXPECT_FALSE(errors.contains(QStringLiteral("Sanitizer")) || errors.contains(QStringLiteral("runtime error")))
            << errors.toStdString();
        EXPECT_EQ(child.readAllStandardOutput(), QByteArray("2 2\n"));
    }
}
