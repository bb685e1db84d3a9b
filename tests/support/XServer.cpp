/*
 * Starts a private Xvfb for a test. The constructor tries up to ten random display numbers.
 * tryDisplay starts Xvfb through sh with the number file as descriptor 3, and Xvfb writes its
 * display number there through -displayfd. readNumber takes the number once a whole line is in,
 * and an xprop probe must then succeed before the server counts as up. environment, tool and the
 * probe run clients with DISPLAY set to it, and the destructor terminates the server and waits up
 * to 10 s.
 */
#include "tests/support/XServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <stdexcept>

namespace testing_support {

XServer::XServer(const QString& dir) : numberFile_(dir + QStringLiteral("/display"))
{
    // bounded(1000, 30000) draws 1000 to 29999. The loop ends at the first attempt that sets
    // display_. A taken number ends the server and leaves display_ empty for the next try.
    for (int attempt = 0; attempt < 10 && display_.isEmpty(); ++attempt)
        tryDisplay(QRandomGenerator::global()->bounded(1000, 30000));
    // After ten failures the last server's error output goes into the exception.
    if (display_.isEmpty())
        throw std::runtime_error("Xvfb did not start: " + server_.readAllStandardError().toStdString());
}

XServer::~XServer()
{
    server_.terminate();
    server_.waitForFinished(10000);
}

QProcessEnvironment XServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    return env;
}

QString XServer::tool(const QString& program, const QStringList& args) const
{
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(program, args);
    // Gives up after 30 s; the exit code is not checked, only the output returned.
    if (!p.waitForFinished(30000))
        throw std::runtime_error("no answer from " + program.toStdString());
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

bool XServer::waitFor(const std::function<bool()>& condition, int ms)
{
    const QDeadlineTimer deadline(ms);
    // The condition is checked before the deadline, so a condition already true returns true even
    // with ms 0.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

// Taken numbers make the server end at once.
void XServer::tryDisplay(int number)
{
    // Removes a number file left by an earlier attempt, so readNumber cannot take a stale number.
    QFile::remove(numberFile_);
    // exec puts Xvfb in the shell's place, so terminating server_ ends Xvfb itself. 3>'%2' opens
    // the number file as descriptor 3 for -displayfd.
    server_.start(QStringLiteral("sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("exec Xvfb :%1 -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>'%2'")
                       .arg(number)
                       .arg(numberFile_)});
    // Waits until a number arrives or the process ends; the state checked next tells which.
    waitFor([this] { return readNumber() || server_.state() == QProcess::NotRunning; }, startMs);
    // A server that ended drops any number readNumber set meanwhile.
    if (server_.state() == QProcess::NotRunning)
        display_.clear();
    if (display_.isEmpty())
        return;
    // Answers to a client before it counts as up.
    const bool answers = waitFor(
        [this] {
            QProcess probe;
            probe.setProcessEnvironment(environment());
            probe.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_XKB_RULES_NAMES")});
            // xprop reading a root-window property exits 0 only once the server takes clients.
            return probe.waitForFinished(30000) && probe.exitCode() == 0;
        },
        10000);
    // A server that wrote its number but never answers throws instead of trying another number.
    if (!answers) {
        throw std::runtime_error("Xvfb on " + display_.toStdString()
                                 + " does not answer; running: " + std::to_string(server_.state() == QProcess::Running)
                                 + "; " + server_.readAllStandardError().toStdString());
    }
}

bool XServer::readNumber()
{
    QFile f(numberFile_);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = f.readAll();
    // Until the newline the file may hold a partial write; "1234\n" gives ":1234".
    if (!text.endsWith('\n'))
        return false;
    display_ = QLatin1Char(':') + QString::fromLatin1(text.trimmed());
    return true;
}

} // namespace testing_support
