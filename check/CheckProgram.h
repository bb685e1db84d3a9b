#pragma once

#include "check/CommandLine.h"
#include "data/FileSystem.h"

#include <QTextStream>

#include <memory>

namespace data {
class Station;
}

namespace check {

// obwodnik-check: runs what the command line asks, writes the report to
// `out` and trouble with the folder or the arguments to `err`; returns the
// exit status (0 no error, 1 an error found, 2 nothing could be checked).
// The folder's files are read through `fs`.
class CheckProgram {
public:
    static int run(const CommandLine& command, const std::shared_ptr<data::FileSystem>& fs, QTextStream& out,
                   QTextStream& err);

private:
    static int check(data::Station& station, const CommandLine& command, QTextStream& out);
    static int history(data::Station& station, const CommandLine& command, QTextStream& out, QTextStream& err);
};

} // namespace check
