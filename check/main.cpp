/*
 * Runs the check on the arguments after the program's own name, writing the report to standard
 * output and error, and returns the check's status as the exit code.
 */
#include "check/CheckProgram.h"
#include "check/Console.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    check::useUtf8Console();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = check::CheckProgram::run(check::CommandLine::parse(app.arguments().mid(1)),
                                                data::FileSystem::standard(), out, err);
    // Both streams buffer, so they are flushed before the status is returned.
    out.flush();
    err.flush();
    return status;
}
