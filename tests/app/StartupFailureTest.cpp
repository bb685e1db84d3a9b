// A start-up whose tables cannot all be opened, through the real program: it
// runs as a child in a directory of its own on an X server of its own, shows
// nothing but the "Application Error" box, and ends with exit code 1 once
// the box's OK is pressed.

#include "tests/support/Station.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <sys/stat.h>

namespace {

using testing_support::TempDir;
using testing_support::XServer;

// Every wait for the X server, the watcher or the program is bounded by this same limit.
constexpr int kStartMs = XServer::startMs;

// Runs a tool to its end; its standard output.
QString tool(const QString& display, const QString& program, const QStringList& args)
{
    // The tool runs with DISPLAY set to the given server and is allowed 30 s; only its standard
    // output is returned, and standard error is not read.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(30000))
        throw std::runtime_error("no answer from " + program.toStdString());
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

bool waitFor(const std::function<bool()>& condition, int ms)
{
    return XServer::waitFor(condition, ms);
}

// Every window that is mapped on the screen while it runs, as xev reports them.
class MapWatch {
public:
    // xev watches the root window's substructure, which reports MapNotify for each window mapped
    // on it, and the root's properties. The watcher must be listening before the program starts,
    // or early maps would be missed.
    explicit MapWatch(const QString& display) : display_(display)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        xev_.setProcessEnvironment(env);
        xev_.start(QStringLiteral("xev"),
                   {QStringLiteral("-root"), QStringLiteral("-event"), QStringLiteral("substructure"),
                    QStringLiteral("-event"), QStringLiteral("property")});
        // Ready once it reports a property change made after it started.
        const bool ready = waitFor(
            [this] {
                // Setting the root property OBW_WATCH causes a PropertyNotify; this is repeated on
                // every poll until xev reports one, proving it is already listening, or until xev
                // has exited.
                tool(display_, QStringLiteral("xprop"),
                     {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("OBW_WATCH"), QStringLiteral("8s"),
                      QStringLiteral("-set"), QStringLiteral("OBW_WATCH"), QStringLiteral("1")});
                xev_.waitForReadyRead(200);
                output_ += QString::fromLocal8Bit(xev_.readAllStandardOutput());
                return output_.contains(QStringLiteral("PropertyNotify")) || xev_.state() == QProcess::NotRunning;
            },
            kStartMs);
        if (!ready || xev_.state() == QProcess::NotRunning)
            throw std::runtime_error("xev did not report: " + output_.toStdString()
                                     + xev_.readAllStandardError().toStdString());
    }
    ~MapWatch()
    {
        // xev never ends on its own, so it is killed.
        xev_.kill();
        xev_.waitForFinished(10000);
    }
    QStringList mapped()
    {
        // The output accumulates in output_ across calls; each match is a "MapNotify event" line
        // followed by a line carrying "window 0x…", and the ids come back in the order mapped,
        // with repeats kept.
        xev_.waitForReadyRead(500);
        output_ += QString::fromLocal8Bit(xev_.readAllStandardOutput());
        static const QRegularExpression map(QStringLiteral("MapNotify event[^\\n]*\\n[^\\n]*window (0x[0-9a-f]+)"));
        QStringList ids;
        for (const QRegularExpressionMatch& m : map.globalMatch(output_))
            ids << m.captured(1);
        return ids;
    }

private:
    QString display_;
    QProcess xev_;
    QString output_;
};

struct StartCase {
    const char* label;
    // spoil damages the station folder before the start.
    std::function<void(const TempDir&)> spoil;
    // kind is the exception class expected on the box's first line.
    const char* kind;
    const char* message; // the box's lines after the first
};

// gtest prints a parameter through PrintTo, so failures name the case by its label.
void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.label;
}

void removeFile(const TempDir& dir, const char* name)
{
    // An ASSERT inside a helper returns only from the helper; a failed removal is reported, but
    // the test continues.
    ASSERT_TRUE(QFile::remove(dir.file(QString::fromLatin1(name))));
}

class StartupFailure : public ::testing::TestWithParam<StartCase> {
protected:
    void SetUp() override
    {
        for (const char* needed : {"Xvfb", "xev", "xprop", "xdotool", "xwininfo"}) {
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(needed)).isEmpty())
                << needed << " is missing: run scripts/install-deps.sh";
        }
        // Everything the program reads before its tables, so that nothing
        // but the tables can fail.
        testing_support::writeStation(dir.path());
        // Both pictures exist as small white bitmaps so that reading them cannot be what fails.
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (const char* name : {"kzn1.bmp", "kzn.bmp"})
            ASSERT_TRUE(picture.save(dir.file(QString::fromLatin1(name)), "BMP"));
    }

    // Top-level windows on the screen, id -> title.
    static std::map<QString, QString> visibleWindows(const QString& display)
    {
        // Every child of the root is queried again with xwininfo -id, and only those that are
        // viewable are kept. The second query gives the title as it stands now, and "(has no
        // name)" yields an empty title.
        std::map<QString, QString> windows;
        const QString tree =
            tool(display, QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
        static const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-f]+) "),
                                              QRegularExpression::MultilineOption);
        // The title as it is once the window is on the screen: a window
        // gets its title after it is made.
        static const QRegularExpression named(
            QStringLiteral("^xwininfo: Window id: 0x[0-9a-f]+ (?:\"(.*)\"|\\(has no name\\))$"),
            QRegularExpression::MultilineOption);
        for (const QRegularExpressionMatch& m : child.globalMatch(tree)) {
            const QString state = tool(display, QStringLiteral("xwininfo"), {QStringLiteral("-id"), m.captured(1)});
            if (state.contains(QStringLiteral("Map State: IsViewable")))
                windows[m.captured(1)] = named.match(state).captured(1);
        }
        return windows;
    }

    // What a person sees of one start of the program in `dir`.
    struct Seen {
        std::map<QString, QString> windows; // on the screen while the box is up
        bool planWindowMade = false;
        QStringList boxText; // as printed on the standard error
        bool waitsForOk = false;
        bool ended = false;
        QProcess::ExitStatus exitStatus = QProcess::CrashExit;
        int exitCode = -1;
        QStringList mapped; // every window ever shown
    };

    Seen start()
    {
        // Each start gets its own X server, and the map watch starts before the program so that
        // every window it maps is recorded.
        XServer x(dir.path());
        MapWatch watch(x.display());
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), x.display());
        // The xcb platform is forced so the program draws on this X server and not on some other
        // platform.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(dir.path());
        const QString errors = errorsDir.filePath(QStringLiteral("stderr"));
        // The box's text is taken from standard error, so stderr goes to a file read after the box
        // appears.
        program.setStandardErrorFile(errors);
        program.start(QStringLiteral(OBW_PROGRAM), {});
        // Reaper kills the program on every way out of start(), throws included, so no child
        // outlives the test. Declared after program, it is destroyed first, before the watch and
        // the server.
        const struct Reaper {
            QProcess& p;
            ~Reaper()
            {
                if (p.state() != QProcess::NotRunning) {
                    p.kill();
                    p.waitForFinished(10000);
                }
            }
        } reaper{program};
        if (!program.waitForStarted(kStartMs))
            throw std::runtime_error("the program did not start");

        Seen seen;
        // The poll ends once any window is viewable or the program has ended; its result is not
        // checked here, since the tests assert on what was seen.
        waitFor(
            [&] {
                seen.windows = visibleWindows(x.display());
                return !seen.windows.empty() || program.state() == QProcess::NotRunning;
            },
            kStartMs);
        // The whole tree, unmapped windows included, is searched for the plan's title, so a plan
        // window that was made but never shown still counts.
        seen.planWindowMade =
            tool(x.display(), QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")})
                .contains(QStringLiteral("Plan stacji"));
        QFile text(errors);
        if (text.open(QIODevice::ReadOnly))
            seen.boxText = QString::fromLocal8Bit(text.readAll()).split(QLatin1Char('\n'));
        // Lines before the first "Exception " line are dropped.
        while (!seen.boxText.isEmpty() && !seen.boxText.front().startsWith(QStringLiteral("Exception ")))
            seen.boxText.removeFirst(); // Qt's own notes
        // A program still running after 500 ms is taken to be waiting for the box's OK.
        seen.waitsForOk = !program.waitForFinished(500);
        // Return is sent only when exactly one window, the box, is visible; otherwise the program
        // is left to time out and be killed.
        if (seen.windows.size() == 1) {
            tool(x.display(), QStringLiteral("xdotool"),
                 {QStringLiteral("key"), QStringLiteral("--window"), seen.windows.begin()->first,
                  QStringLiteral("Return")});
        }
        seen.ended = program.waitForFinished(kStartMs);
        seen.exitStatus = program.exitStatus();
        seen.exitCode = program.exitCode();
        // Ids of every window mapped during the whole run are collected, including any that were
        // mapped and unmapped between polls.
        seen.mapped = watch.mapped();
        return seen;
    }

    TempDir dir;
    QTemporaryDir errorsDir;
};

TEST_P(StartupFailure, OnlyTheApplicationErrorBoxThenExitCodeOne)
{
    const StartCase& c = GetParam();
    c.spoil(dir);
    const Seen seen = start();

    ASSERT_EQ(seen.windows.size(), 1u) << "the box, and nothing else, on the screen";
    const auto& [box, title] = *seen.windows.begin();
    EXPECT_TRUE(title.startsWith(QStringLiteral("Application Error"))) << title.toStdString();
    EXPECT_FALSE(seen.planWindowMade);
    ASSERT_FALSE(seen.boxText.isEmpty());
    // The address part of the first line must be at least eight uppercase hex digits.
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral("^Exception %1 in module obwodnik at [0-9A-F]{8,}\\.$").arg(QString::fromLatin1(c.kind)))
            .match(seen.boxText.front())
            .hasMatch())
        << seen.boxText.front().toStdString();
    // The lines after the first are joined and trimmed, so trailing empty lines do not count.
    EXPECT_EQ(seen.boxText.mid(1).join(QLatin1Char('\n')).trimmed(), QString::fromUtf8(c.message));
    EXPECT_TRUE(seen.waitsForOk);
    ASSERT_TRUE(seen.ended);
    EXPECT_EQ(seen.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(seen.exitCode, 1);
    // This catches a window shown so briefly that the viewable-window poll never saw it.
    EXPECT_EQ(seen.mapped, QStringList{box}) << "a window other than the box was shown";
}

// The box's caption is "Application Error" alone: nothing may add the
// program's name to it.
TEST_F(StartupFailure, BoxIsCaptionedApplicationErrorAlone)
{
    // This test uses the fixture without a parameter and checks the exact title, where the
    // parameterised test only checks its beginning.
    removeFile(dir, "MER.DBF");
    const Seen seen = start();
    ASSERT_EQ(seen.windows.size(), 1u);
    EXPECT_EQ(seen.windows.begin()->second, QStringLiteral("Application Error"));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, StartupFailure,
    ::testing::Values(
        StartCase{"section_table_missing", [](const TempDir& d) { removeFile(d, "ODCINKI.DBF"); }, "EDBEngineError",
                  "Table does not exist.\nFile: odcinki.dbf."},
        StartCase{"frequency_table_missing", [](const TempDir& d) { removeFile(d, "CZESTOTL.DBF"); }, "EDBEngineError",
                  "Table does not exist.\nFile: CZESTOTL.DBF."},
        StartCase{"module_table_missing", [](const TempDir& d) { removeFile(d, "MER.DBF"); }, "EDBEngineError",
                  "Table does not exist.\nFile: MER.DBF."},
        // Records lost at the end of the file, and a named pipe
        // where a table should be: refused at once, nothing waits.
        StartCase{"section_table_cut_short",
                  [](const TempDir& d) {
                      QFile shipped(QStringLiteral(OBW_SOURCE_DIR "/station/ODCINKI.DBF"));
                      ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
                      // The shipped table loses its last 100 bytes, leaving the header's count of
                      // 23 records larger than what the file still holds.
                      d.write(QStringLiteral("ODCINKI.DBF"), shipped.readAll().chopped(100));
                  },
                  "EDBEngineError",
                  "The table file is cut short: the header gives 23 records, the file holds 22 and "
                  "part of one.\nFile: ODCINKI.DBF."},
        StartCase{"module_table_a_named_pipe",
                  [](const TempDir& d) {
                      removeFile(d, "MER.DBF");
                      // A FIFO takes the table's name; opening it could block, and the expected
                      // message shows it is refused instead.
                      ASSERT_EQ(::mkfifo(QFile::encodeName(d.file(QStringLiteral("MER.DBF"))).constData(), 0644), 0);
                  },
                  "EDBEngineError", "Cannot open the table: it is a named pipe, not a file.\nFile: MER.DBF."},
        StartCase{"frequency_code_as_text",
                  [](const TempDir& d) {
                      removeFile(d, "CZESTOTL.DBF");
                      removeFile(d, "CZESTOTL.MDX");
                      // CZESTOTL is rewritten without its index, in a layout where C_OZN is text
                      // and the row gives it "15" as a string; the expected error names field
                      // 'Symb'.
                      testing_support::writeTable(
                          d.file(QStringLiteral("CZESTOTL.DBF")),
                          QStringLiteral("EOT C 3; SOT N 2; NR N 2; C_OZN C 2; CZESTOTL N 6; KOLOR C 20"),
                          {{QStringLiteral("3-7"), 21, 1, QStringLiteral("15"), 1580}});
                  },
                  "EDatabaseError", "Field 'Symb' is not of the expected type."},
        StartCase{"frequency_index_missing",
                  [](const TempDir& d) {
                      removeFile(d, "CZESTOTL.DBF");
                      removeFile(d, "CZESTOTL.MDX");
                      // The standard layout is used with the index file removed, so the error
                      // names the missing index for C_OZN.
                      testing_support::writeTable(d.file(QStringLiteral("CZESTOTL.DBF")),
                                                  QString::fromLatin1(testing_support::czestotlLayout),
                                                  {{QStringLiteral("3-7"), 21, 1, 15, 1580}});
                  },
                  "EDatabaseError", "Table 'CZESTOTL.DBF' has no index for fields 'C_OZN'."}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
