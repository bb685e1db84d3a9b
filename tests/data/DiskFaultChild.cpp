/*
 * Runs a test body in a forked child and brings back, through a pipe, either the string the body
 * returns or the message of the Failure or std::exception it throws. The parent reads until the
 * pipe closes, then waits for the child and flags any end other than a clean exit.
 * dropFileOverride and limitFileSize change the process they run in: the first removes the
 * capabilities that bypass file permission checks, and the second caps the size of files it may
 * write.
 */
#include "tests/data/DiskFaultChild.h"

#include "data/Failure.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace dbf_test {

namespace {

void writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A write can take only part of the buffer, so the loop continues from where it stopped.
        // EINTR retries; any other error, or zero bytes written, ends the loop silently, leaving
        // the parent a short report.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

QByteArray readAll(int fd)
{
    QByteArray out;
    char buffer[4096];
    for (;;) {
        // Reads until end of file or an error. EINTR retries.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return out;
        out.append(buffer, n);
    }
}

QString childReport(const std::function<QString()>& body)
{
    // The prefix shows how the body ended. An exception of any other type escapes, ends the child
    // abnormally, and is caught by the parent's status check.
    try {
        return body();
    } catch (const data::Failure& f) {
        return QStringLiteral("failure: ") + f.message();
    } catch (const std::exception& e) {
        return QStringLiteral("exception: ") + QString::fromLocal8Bit(e.what());
    }
}

} // namespace

QString DiskFaultChild::run(const std::function<QString()>& body)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return {};
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        writeAll(pipeFds[1], childReport(body).toUtf8());
        // No exit handlers, no leak report: the parent owns the test.
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    // The parent has closed its write end, so end of file arrives once the child exits and its
    // write end closes.
    const QByteArray report = readAll(pipeFds[0]);
    ::close(pipeFds[0]);
    int status = 0;
    // Retries waitpid when a signal interrupts it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the child ended with status " << status << " after reporting: " << report.toStdString();
        return QStringLiteral("(child died)");
    }
    return QString::fromUtf8(report);
}

void DiskFaultChild::dropFileOverride()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3]{};
    // Reads the current capability sets so that only the two override bits change below.
    if (::syscall(SYS_capget, &header, caps) != 0)
        throw std::runtime_error(std::string("capget: ") + std::strerror(errno));
    // Both capabilities are numbered below 32, so they sit in caps[0].
    const quint32 overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    caps[0].effective &= ~overrides;
    caps[0].permitted &= ~overrides; // for good: nothing in the child takes it back
    caps[0].inheritable &= ~overrides;
    if (::syscall(SYS_capset, &header, caps) != 0)
        throw std::runtime_error(std::string("capset: ") + std::strerror(errno));
}

void DiskFaultChild::limitFileSize(qint64 bytes)
{
    ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes; the hard limit stays as getrlimit reported it. With SIGXFSZ
    // ignored, a write past the limit fails with EFBIG instead of killing the process.
    struct rlimit limit { };
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error(std::string("getrlimit: ") + std::strerror(errno));
    limit.rlim_cur = rlim_t(bytes);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error(std::string("setrlimit: ") + std::strerror(errno));
}

} // namespace dbf_test
