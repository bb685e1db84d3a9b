/*
 * Starts the worker program in a folder, under setpriv when a user is given, and trades one-line
 * commands and answers with it over its pipes. Every wait is bounded, and a missed one records a
 * gtest failure instead of throwing, so a test goes on to its own checks. The destructor closes
 * the worker's input, which ends its read loop, then expects a normal exit with code 0 and kills a
 * worker that hangs.
 */
#include "tests/shared/WorkerProcess.h"

#include <gtest/gtest.h>

namespace shared_test {

WorkerProcess::WorkerProcess(const QString& dir, const QString& tag, const QStringList& asUser) : tag_(tag)
{
    process_.setWorkingDirectory(dir);
    // The worker's standard error goes straight to the test's, so only answers arrive on the
    // channel read here.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (asUser.isEmpty())
        process_.start(QStringLiteral(OBW_TABLE_WORKER), {tag});
    else
        process_.start(QStringLiteral("setpriv"),
                       asUser + QStringList{QStringLiteral("--"), QStringLiteral(OBW_TABLE_WORKER), tag});
    if (!process_.waitForStarted(10000))
        ADD_FAILURE() << "the worker did not start: " << process_.errorString().toStdString();
}

WorkerProcess::~WorkerProcess()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    // With its input closed, the worker's getline fails and it returns 0.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(30000)) {
        ADD_FAILURE() << "worker " << tag_.toStdString() << " did not end";
        process_.kill();
        process_.waitForFinished(10000);
        return;
    }
    // A sanitizer's report ends the worker with a failure code.
    EXPECT_TRUE(process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0)
        << "worker " << tag_.toStdString() << " ended with " << process_.exitCode();
}

void WorkerProcess::send(const QString& command)
{
    process_.write((command + QLatin1Char('\n')).toUtf8());
    process_.waitForBytesWritten(10000);
}

QString WorkerProcess::nextLine(int timeoutMs)
{
    // A read may bring part of a line, so this waits again until a whole line is there.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(timeoutMs)) {
            ADD_FAILURE() << "worker " << tag_.toStdString() << " gave no answer ("
                          << (process_.state() == QProcess::NotRunning
                                  ? "ended with " + std::to_string(process_.exitCode())
                                  : process_.errorString().toStdString())
                          << ")";
            return QString();
        }
    }
    // A Windows worker's standard output ends its lines with CR LF.
    QByteArray raw = process_.readLine();
    // Strips CR LF as well as LF, so "ok\r\n" comes back as "ok".
    while (raw.endsWith('\n') || raw.endsWith('\r'))
        raw.chop(1);
    QString line = QString::fromUtf8(raw);
    // Only fail answers have their line breaks escaped by the worker, so only these are turned
    // back.
    if (line.startsWith(QLatin1String("fail ")))
        line.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return line;
}

QStringList WorkerProcess::kill()
{
    process_.kill();
    process_.waitForFinished(10000);
    QStringList lines;
    // After SIGKILL, only the whole lines already in the pipe are returned, each without its final
    // character.
    while (process_.canReadLine())
        lines << QString::fromUtf8(process_.readLine()).chopped(1);
    return lines;
}

void WorkerProcess::waitForExit()
{
    if (!process_.waitForFinished(30000))
        ADD_FAILURE() << "worker " << tag_.toStdString() << " did not quit";
    EXPECT_EQ(process_.exitCode(), 0) << "worker " << tag_.toStdString();
}

} // namespace shared_test
