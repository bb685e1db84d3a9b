/*
 * Creates a FIFO with mkfifo, mode 0644; false on any failure.
 */
#include "tests/support/NamedPipe.h"

#include <QFile>

#include <sys/stat.h>

namespace testing_support {

bool makeNamedPipe(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

} // namespace testing_support
