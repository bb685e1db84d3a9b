// Windows has no fork: the tests that run a child this way are not run
// there (tests/windows/CMakeLists.txt), and fail loudly should one be.
#include "tests/data/DiskFaultChild.h"

#include <gtest/gtest.h>

namespace dbf_test {

QString DiskFaultChild::run(const std::function<QString()>&)
{
    ADD_FAILURE() << "DiskFaultChild: Linux only";
    return QString();
}

void DiskFaultChild::dropFileOverride()
{
}

void DiskFaultChild::limitFileSize(qint64)
{
}

} // namespace dbf_test
