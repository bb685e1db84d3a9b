// obwodnik-check as a user runs it: its output, its exit status, and the
// change history it prints.

#include "history/ChangeHistory.h"
#include "tests/check/StationFolder.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The result of one run of the program. status stays -1 when the run did not end normally within
// the time limit, so every exit-code expectation fails. out holds the non-empty stdout lines and
// err holds all of stderr as one string.
struct Outcome {
    int status = -1;
    QStringList out;
    QString err;
};

// Started in `workingDirectory`, or in the test's own.
Outcome runCheck(const QStringList& args, const QString& workingDirectory = QString())
{
    QProcess p;
    // An empty workingDirectory leaves QProcess to start the child in the calling process's
    // current directory.
    p.setWorkingDirectory(workingDirectory);
    p.start(QStringLiteral(OBW_CHECK_PROGRAM), args);
    Outcome r;
    // Waits at most 60000 ms. On a timeout or a crash the process is killed and then waited for,
    // so QProcess is not destroyed while the child still runs, and the default Outcome is
    // returned.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // The exit code is read only after the NormalExit check above, because a crashed process has
    // no meaningful exit code.
    r.status = p.exitCode();
    // On Windows a console program's lines end with CR LF.
    r.out = QString::fromUtf8(p.readAllStandardOutput())
                .remove(QLatin1Char('\r'))
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // stderr is kept whole rather than split, because tests only look for a substring in it.
    r.err = QString::fromUtf8(p.readAllStandardError()).remove(QLatin1Char('\r'));
    return r;
}

// Parses one output line as JSON. A parse error is a non-fatal failure that shows the line. The
// returned object is then empty, so later value() lookups give undefined values and fail their
// comparisons instead of crashing.
QJsonObject object(const QString& line)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    return doc.object();
}

// Each test gets a fresh temporary folder. station is declared after dir, so it is built from
// dir.path() once the folder exists, and it copies the shipped station into it.
class CheckProgram : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    check_test::StationFolder station{dir.path()};
};

// The shipped station gives only one warning. Warnings alone keep the exit status at 0, and the
// summary line comes last.
TEST_F(CheckProgram, ShippedStationHasNoErrorAndExitsWithZero)
{
    const Outcome r = runCheck({dir.path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(
        r.out,
        QStringList({QStringLiteral("UWAGA MER.DBF rekord 6 pole TYP: typ modułu nie jest podany: wyszukiwarka EOT "
                                    "pokaże MER-0/…"),
                     QStringLiteral("Podsumowanie: 0 błędów, 1 uwaga.")}));
    EXPECT_EQ(r.err, QString());
}

TEST_F(CheckProgram, WithoutAFolderChecksTheWorkingDirectory)
{
    // With U7.txt gone the station has one error plus the shipped MER.DBF warning, so the status
    // is 1. No folder argument is passed and the working directory is the station, which shows
    // that the default folder is the current directory.
    QFile::remove(station.path(QStringLiteral("U7.txt")));
    const Outcome r = runCheck({}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(
        r.out.contains(QStringLiteral("BŁĄD U7.txt: strony nie ma: okno „Opis urządzeń” na karcie „7” pokaże pusto")))
        << r.out.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.out.last(), QStringLiteral("Podsumowanie: 1 błąd, 1 uwaga."));
}

TEST_F(CheckProgram, JsonGivesOneObjectAFindingThenTheSummary)
{
    // With the plan picture removed the JSON output has three lines. These are the shipped
    // warning, then the picture error at out[1], then the summary at out[2]. A finding about a
    // whole file has no record, so its "record" member is JSON null.
    QFile::remove(station.path(QStringLiteral("kzn.bmp")));
    const Outcome r = runCheck({QStringLiteral("--json"), dir.path()});
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(r.out.size(), 3);
    const QJsonObject picture = object(r.out[1]);
    EXPECT_EQ(picture.value(QStringLiteral("severity")).toString(), QStringLiteral("BŁĄD"));
    EXPECT_EQ(picture.value(QStringLiteral("file")).toString(), QStringLiteral("kzn.bmp"));
    EXPECT_TRUE(picture.value(QStringLiteral("record")).isNull());
    const QJsonObject summary = object(r.out[2]);
    EXPECT_EQ(summary.value(QStringLiteral("errors")).toInteger(), 1);
    EXPECT_EQ(summary.value(QStringLiteral("warnings")).toInteger(), 1);
    EXPECT_EQ(summary.value(QStringLiteral("summary")).toString(), QStringLiteral("Podsumowanie: 1 błąd, 1 uwaga."));
}

TEST_F(CheckProgram, AFolderThatCannotBeCheckedOrWrongArgumentsExitWithTwo)
{
    // A regular file inside the station, used to check that a path which exists but is not a
    // folder is rejected.
    const QString file = station.path(QStringLiteral("MER.DBF"));
    const struct {
        QStringList args;
        const char* err;
    } cases[] = {
        {{dir.file(QStringLiteral("nie-ma"))}, "folder nie istnieje"},
        {{file}, "to nie jest folder"},
        {{QStringLiteral("--history"), dir.file(QStringLiteral("nie-ma"))}, "folder nie istnieje"},
        {{QStringLiteral("--pomoc")}, "nieznana opcja --pomoc"},
        {{dir.path(), dir.path()}, "podano więcej niż jeden folder"},
    };
    // Every case must exit with 2, print nothing on stdout and name its reason on stderr. This
    // holds whether the folder is missing, is a file, is given twice, or an option is unknown, and
    // in both check and --history mode.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Outcome r = runCheck(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
    }
}

// Help goes to stdout with exit status 0. It is checked only for its usage lines in both
// languages, both option names and both exit-status headings.
TEST_F(CheckProgram, HelpIsInPolishAndEnglish)
{
    const Outcome r = runCheck({QStringLiteral("--help")});
    EXPECT_EQ(r.status, 0);
    const QString text = r.out.join(QLatin1Char('\n'));
    for (const char* part :
         {"Użycie: obwodnik-check", "Usage: obwodnik-check", "--json", "--history", "Kod wyjścia", "Exit status"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
}

TEST_F(CheckProgram, HistoryIsPrintedNewestFirst)
{
    // Before anything is appended the folder has no history table. This is not an error: exit 0
    // and one explanatory line.
    const Outcome none = runCheck({QStringLiteral("--history"), dir.path()});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, QStringList({QStringLiteral("W folderze nie ma historii zmian (HISTORIA.DBF).")}));

    using history::HistoryRow;
    // Builds one row by the same user and workstation on ODCINKI.DBF record 3. The field, before
    // and after texts are UTF-8 because they hold Polish letters, while the ASCII timestamp goes
    // through fromLatin1.
    const auto row = [](const char* when, const char* field, const char* before, const char* after) {
        return HistoryRow{QString::fromLatin1(when),
                          QStringLiteral("jan"),
                          QStringLiteral("stacja1"),
                          QStringLiteral("ODCINKI.DBF"),
                          3,
                          QString::fromUtf8(field),
                          QString::fromUtf8(before),
                          QString::fromUtf8(after)};
    };
    // The second workstation's clock is behind: the order of the table tells.
    history::ChangeHistory::append(testing_support::platformFiles(), dir.path(),
                                   {row("2025-03-01T10:00:00+01:00", "CZEST", "15", "18")});
    // The second append writes two rows in one call, UWAGI before IL_ODB. Printed newest first,
    // they appear as IL_ODB, then UWAGI.
    history::ChangeHistory::append(
        testing_support::platformFiles(), dir.path(),
        {row("2025-03-01T09:59:00+01:00", "UWAGI", "", "Łódź"), row("2025-03-01T09:59:00+01:00", "IL_ODB", "1", "2")});
    // A record added and one deleted are one row each, named by their key.
    HistoryRow added = row("2025-03-01T10:01:00+01:00", "(dodano)", "", "ODCINEK „ITR”");
    added.record = 33;
    // The field "(usunięto)" marks a deleted record. Its key text goes in the before value, and
    // the table is changed to MER.DBF.
    HistoryRow deleted = row("2025-03-01T10:02:00+01:00", "(usunięto)", "SOT „21”, R „N”, EOT „3-7”", "");
    deleted.table = QStringLiteral("MER.DBF");
    history::ChangeHistory::append(testing_support::platformFiles(), dir.path(), {added});
    history::ChangeHistory::append(testing_support::platformFiles(), dir.path(), {deleted});
    const Outcome r = runCheck({QStringLiteral("--history"), dir.path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // Rows come out in reverse table order, not sorted by timestamp. The two 09:59 rows were
    // appended after the 10:00 row, so they are printed above it. An edit prints as „before” →
    // „after”, and the last line counts all 5 rows.
    EXPECT_EQ(r.out,
              QStringList({
                  QStringLiteral("2025-03-01T10:02:00+01:00 jan@stacja1 MER.DBF rekord 3: usunięto rekord SOT „21”, "
                                 "R „N”, EOT „3-7”"),
                  QStringLiteral("2025-03-01T10:01:00+01:00 jan@stacja1 ODCINKI.DBF rekord 33: dodano rekord "
                                 "ODCINEK „ITR”"),
                  QStringLiteral("2025-03-01T09:59:00+01:00 jan@stacja1 ODCINKI.DBF rekord 3 pole IL_ODB: „1” → „2”"),
                  QStringLiteral("2025-03-01T09:59:00+01:00 jan@stacja1 ODCINKI.DBF rekord 3 pole UWAGI: „” → „Łódź”"),
                  QStringLiteral("2025-03-01T10:00:00+01:00 jan@stacja1 ODCINKI.DBF rekord 3 pole CZEST: „15” → „18”"),
                  QStringLiteral("Historia zmian: 5 wierszy."),
              }));

    // In JSON, the 5 row objects are followed by one summary object, which gives 6 lines.
    const Outcome json = runCheck({QStringLiteral("--history"), QStringLiteral("--json"), dir.path()});
    ASSERT_EQ(json.out.size(), 6);
    const QJsonObject newest = object(json.out[0]);
    EXPECT_EQ(newest.value(QStringLiteral("change")).toString(), QStringLiteral("delete"));
    EXPECT_EQ(newest.value(QStringLiteral("table")).toString(), QStringLiteral("MER.DBF"));
    // The key text "SOT „21”, R „N”, EOT „3-7”" is split into one member per key field. A delete
    // carries no "field" member.
    EXPECT_EQ(newest.value(QStringLiteral("key")).toObject(),
              (QJsonObject{{QStringLiteral("SOT"), QStringLiteral("21")},
                           {QStringLiteral("R"), QStringLiteral("N")},
                           {QStringLiteral("EOT"), QStringLiteral("3-7")}}));
    EXPECT_FALSE(newest.contains(QStringLiteral("field")));
    const QJsonObject inserted = object(json.out[1]);
    EXPECT_EQ(inserted.value(QStringLiteral("change")).toString(), QStringLiteral("insert"));
    EXPECT_EQ(inserted.value(QStringLiteral("record")).toInteger(), 33);
    EXPECT_EQ(inserted.value(QStringLiteral("key")).toObject(),
              (QJsonObject{{QStringLiteral("ODCINEK"), QStringLiteral("ITR")}}));
    const QJsonObject edit = object(json.out[2]);
    EXPECT_EQ(edit.value(QStringLiteral("change")).toString(), QStringLiteral("edit"));
    EXPECT_EQ(edit.value(QStringLiteral("field")).toString(), QStringLiteral("IL_ODB"));
    EXPECT_EQ(edit.value(QStringLiteral("before")).toString(), QStringLiteral("1"));
    EXPECT_EQ(edit.value(QStringLiteral("after")).toString(), QStringLiteral("2"));
    EXPECT_EQ(edit.value(QStringLiteral("record")).toInteger(), 3);
    EXPECT_EQ(edit.value(QStringLiteral("user")).toString(), QStringLiteral("jan"));
    // The final object holds the row count rather than a change.
    EXPECT_EQ(object(json.out[5]).value(QStringLiteral("rows")).toInteger(), 5);
}

TEST_F(CheckProgram, UnreadableHistoryExitsWithTwo)
{
    // A directory sits where the history table is looked for, so the table cannot be opened as a
    // file. --history then fails with status 2 and a message on stderr.
    QDir(dir.path()).mkdir(QStringLiteral("historia.dbf"));
    const Outcome r = runCheck({QStringLiteral("--history"), dir.path()});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("historii zmian nie można odczytać"))) << r.err.toStdString();
}

} // namespace
