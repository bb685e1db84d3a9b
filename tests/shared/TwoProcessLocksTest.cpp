// Two programs on one table folder, each a process of its own (under Wine,
// each a Windows process): a record lock, the header lock and another dBase
// program's byte lock held by one are seen by the other, with the messages
// a user reads, and what one posts the other reads.

#include "tests/shared/SharedRows.h"
#include "tests/shared/WorkerProcess.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using shared_test::WorkerProcess;

const QString kRecordLocked = QStringLiteral("fail Record locked by another user.\nFile: CZESTOTL.DBF");
const QString kTableLocked = QStringLiteral("fail Table is locked by another user.\nFile: CZESTOTL.DBF");

// One command to worker A or B and the answer it must give.
struct Step {
    char worker;
    const char* command;
    QString answer = QStringLiteral("ok");
};

struct Scenario {
    const char* label;
    std::vector<Step> steps;
};

Step A(const char* command, const QString& answer = QStringLiteral("ok"))
{
    return {'A', command, answer};
}

Step B(const char* command, const QString& answer = QStringLiteral("ok"))
{
    return {'B', command, answer};
}

class TwoProcessLocks : public testing::TestWithParam<Scenario> { };

TEST_P(TwoProcessLocks, EachSeesTheOther)
{
    testing_support::TempDir dir;
    testing_support::writeCzestotl(dir.path(), shared_test::initialRows(5));
    WorkerProcess a(dir.path(), QStringLiteral("A"));
    WorkerProcess b(dir.path(), QStringLiteral("B"));
    for (WorkerProcess* w : {&a, &b})
        ASSERT_EQ(w->call(QStringLiteral("open CZESTOTL.DBF")), QStringLiteral("ok"));
    for (const Step& step : GetParam().steps) {
        WorkerProcess& w = step.worker == 'A' ? a : b;
        EXPECT_EQ(w.call(QString::fromLatin1(step.command)), step.answer) << step.worker << ": " << step.command;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TwoProcessLocks,
    testing::Values(Scenario{"record_lock",
                             {A("row 1"), A("edit"), B("row 1"), B("edit", kRecordLocked), B("delete", kRecordLocked),
                              B("row 2"), B("edit"), B("cancel"), A("cancel"), B("row 1"), B("edit"), B("cancel")}},
                    Scenario{
                        "another_programs_record_lock",
                        {A("hold-record 2"), B("row 1"), B("edit", kRecordLocked), B("row 0"), B("edit"), B("cancel")}},
                    Scenario{"header_lock",
                             {A("hold-header"), B("append 1", kTableLocked), A("release-header"), B("append 1"),
                              A("row 5"), A("get KOLOR", QStringLiteral("ok B-0"))}},
                    Scenario{"a_post_is_read_by_the_other",
                             {A("row 3"), A("edit"), A("set KOLOR zmieniony"), A("post"), B("row 3"),
                              B("get KOLOR", QStringLiteral("ok zmieniony"))}}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
