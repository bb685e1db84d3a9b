// Under Wine the Linux peers are not run from inside a test: the Windows
// build's files are read back by them after the run (scripts/windows).
// A test that asks for them here is one tests/windows/CMakeLists.txt leaves out.
#include "tests/support/Dbfread.h"

#include <gtest/gtest.h>

namespace testing_support {

bool peersRunHere()
{
    return false;
}

std::vector<DbfreadRecord> dbfreadRecords(const QString&, const QStringList&, const QString&)
{
    ADD_FAILURE() << "python3-dbfread does not run inside the Windows tests";
    return {};
}

std::vector<std::vector<DbfreadRecord>> dbfreadRecords(const QStringList&, const QString&)
{
    ADD_FAILURE() << "python3-dbfread does not run inside the Windows tests";
    return {};
}

} // namespace testing_support
