#pragma once

#include "check/CommandLine.h"

#include <QTextStream>

namespace check {

// obwodnik-check: runs what the command line asks, writes the report to
// `out` and trouble with the folder or the arguments to `err`; returns the
// exit status (0 no error, 1 an error found, 2 nothing could be checked).
class CheckProgram {
public:
    static int run(const CommandLine& command, QTextStream& out, QTextStream& err);

private:
    static int check(const CommandLine& command, QTextStream& out, QTextStream& err);
    static int history(const CommandLine& command, QTextStream& out, QTextStream& err);
};

} // namespace check
