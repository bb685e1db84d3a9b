/*
 * Carries out the check tool's parsed command line. Parse errors and unreadable history go to err
 * with exit status 2, and so does a folder that StationCheck calls uncheckable. Help goes to out
 * with status 0. Otherwise one Station is built over the folder's absolute path and handed either
 * to check, which prints the findings and returns Report's exit code, or to history, which lists
 * the change rows and a summary as text or JSON and returns 0.
 */
#include "check/CheckProgram.h"

#include "check/HistoryListing.h"
#include "check/Report.h"
#include "check/StationCheck.h"
#include "data/Failure.h"
#include "data/Station.h"

#include <QDir>
#include <QJsonDocument>

namespace check {

namespace {

// Kept apart from the codes Report::exitCode returns for findings.
constexpr int kCannotCheck = 2;

// Only for messages: the folder made absolute, with the platform's separators.
QString shownFolder(const QString& folder)
{
    return QDir::toNativeSeparators(QDir(folder).absolutePath());
}

} // namespace

int CheckProgram::run(const CommandLine& command, const std::shared_ptr<data::FileSystem>& fs, QTextStream& out,
                      QTextStream& err)
{
    if (!command.error.isEmpty()) {
        err << "obwodnik-check: " << command.error << "\n"
            << "Pomoc: obwodnik-check --help\n";
        return kCannotCheck;
    }
    if (command.mode == CommandLine::Mode::Help) {
        out << CommandLine::help();
        return 0;
    }
    // An empty reason means the folder can be checked.
    const QString why = StationCheck::uncheckable(command.folder);
    if (!why.isEmpty()) {
        err << "obwodnik-check: " << QStringLiteral("nie można sprawdzić %1: %2").arg(shownFolder(command.folder), why)
            << "\n";
        return kCannotCheck;
    }
    // The folder as given, made absolute once: the tool's own working
    // directory, as the program's start takes its own.
    data::Station station(QDir(command.folder).absolutePath(), fs);
    return command.mode == CommandLine::Mode::History ? history(station, command, out, err)
                                                      : check(station, command, out);
}

int CheckProgram::check(data::Station& station, const CommandLine& command, QTextStream& out)
{
    const std::vector<Finding> findings = StationCheck::run(station);
    for (const QString& line : Report::lines(findings, command.json ? Report::Format::Json : Report::Format::Text))
        out << line << "\n";
    return Report::exitCode(findings);
}

int CheckProgram::history(data::Station& station, const CommandLine& command, QTextStream& out, QTextStream& err)
{
    std::optional<std::vector<history::HistoryRow>> rows;
    try {
        // An empty optional stands for a folder without HISTORIA.DBF. It is reported in the
        // summary with a count of 0 and is not an error.
        rows = HistoryListing::read(station);
    } catch (const data::Failure& f) {
        err << "obwodnik-check: " << QStringLiteral("historii zmian nie można odczytać: %1").arg(f.message()) << "\n";
        return kCannotCheck;
    }
    const qint64 count = rows ? qint64(rows->size()) : 0;
    const QString summary = rows ? QStringLiteral("Historia zmian: %1.")
                                       .arg(Report::counted(count, QStringLiteral("wiersz"), QStringLiteral("wiersze"),
                                                            QStringLiteral("wierszy")))
                                 : QStringLiteral("W folderze nie ma historii zmian (HISTORIA.DBF).");
    if (rows) {
        for (const history::HistoryRow& row : *rows)
            out << (command.json ? Report::compactJson(HistoryListing::json(row)) : HistoryListing::line(row)) << "\n";
    }
    // In JSON each row is one compact object per line, and a last object carries the summary and
    // the row count. Text ends with the summary line too.
    if (command.json) {
        QJsonObject s;
        s.insert(QStringLiteral("summary"), summary);
        s.insert(QStringLiteral("rows"), count);
        out << Report::compactJson(s) << "\n";
    } else {
        out << summary << "\n";
    }
    // Every outcome that got past the read, even one with no rows, exits with 0.
    return 0;
}

} // namespace check
