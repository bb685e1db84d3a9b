#pragma once

#include <QString>

namespace testing_support {

// Makes a named pipe at `path`, as another program or a careless copy can
// leave in a station folder. False where the system has none in folders
// (Windows), and the test that needs one is not run there.
bool makeNamedPipe(const QString& path);

} // namespace testing_support
