// Windows has neither /proc nor root's override of file permissions: the
// tests that need them are not run there (tests/windows/CMakeLists.txt), and
// these fail loudly should one be.
#include "tests/texts/TextsTestSupport.h"

#include <stdexcept>

namespace texts_testing {

int openDescriptorsOf(const QString&)
{
    throw std::logic_error("openDescriptorsOf: Linux only");
}

struct WithoutFileOverride::Saved { };

WithoutFileOverride::WithoutFileOverride() : saved_(nullptr)
{
    throw std::logic_error("WithoutFileOverride: Linux only");
}

WithoutFileOverride::~WithoutFileOverride() = default;

} // namespace texts_testing
