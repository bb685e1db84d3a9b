/*
 * Tests how files::PageFile loads page text files from the temporary directory's station, and how
 * files::InOutError words errno codes. The fixture's load collects the lines handed to the
 * callback, while failedLoad returns the data::Failure a load throws and keeps whatever lines came
 * before it. The cases cover name lookup in any letter case, missing names, directories, pipes,
 * devices, sockets, a read failing after a successful open, running out of descriptors, and
 * descriptors left open. ScriptedReader drives PageFile::readText directly with fixed pieces, an
 * interruption and a final failure.
 */
#include "files/PageFile.h"
#include "data/Failure.h"
#include "files/InOutError.h"
#include "tests/support/TempDir.h"
#include "tests/texts/TextsTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using files::PageFile;
using texts_testing::openDescriptorsOf;

class PageFileTest : public ::testing::Test {
protected:
    QStringList load(const QString& name)
    {
        QStringList lines;
        // Each list handed to the callback is appended, so lines holds all of them in order,
        // however many calls there are.
        files::PageFile::load(dir.station(), name, [&](const QStringList& read) { lines << read; });
        return lines;
    }

    // The failure a load raised, after the lines it handed over.
    data::Failure failedLoad(const QString& name, QStringList& lines)
    {
        try {
            files::PageFile::load(dir.station(), name, [&](const QStringList& read) { lines << read; });
        } catch (const data::Failure& failure) {
            return failure;
        }
        // Reached only when the load returned without throwing, so the test fails instead of
        // checking a made-up failure.
        throw std::runtime_error("the load did not fail");
    }

    testing_support::TempDir dir;
};

TEST_F(PageFileTest, FindsThePageWhateverTheLetterCase)
{
    // The file is written as "u7.TXT" and asked for as "U7.txt"; its CRLF does not appear in the
    // line.
    dir.write(QStringLiteral("u7.TXT"), "strona 7\r\n");
    EXPECT_EQ(load(QStringLiteral("U7.txt")), QStringList{QStringLiteral("strona 7")});
}

TEST_F(PageFileTest, MissingPageOrDirectoryGivesNothingAndNoFailure)
{
    // U3.txt is a directory, and both spellings of it give no lines. U4.txt is an empty file,
    // which gives none either.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("U3.txt")));
    dir.write(QStringLiteral("U4.txt"), "");
    EXPECT_TRUE(load(QStringLiteral("U2.txt")).isEmpty());
    EXPECT_TRUE(load(QStringLiteral("U3.txt")).isEmpty());
    EXPECT_TRUE(load(QStringLiteral("u3.TXT")).isEmpty());
    EXPECT_TRUE(load(QStringLiteral("U4.txt")).isEmpty());
}

// A named pipe (with or without a writer) or a device named like a page is
// refused at once, naming the file and what it is; nothing is read from it.
TEST_F(PageFileTest, PipeOrDeviceNamedLikeAPageIsRefusedWithoutWaiting)
{
    // A FIFO with no writer: opening it for reading would block, so the refusal must come from its
    // type before any read.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.file(QStringLiteral("U8.txt"))).constData(), 0644), 0);
    // A symlink to /dev/zero, a device reached through a link, whose reading would never reach an
    // end.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.file(QStringLiteral("u9.TXT"))));
    QStringList lines;
    data::Failure failure = failedLoad(QStringLiteral("U8.txt"), lines);
    EXPECT_EQ(failure.kind(), QStringLiteral("EInOutError"));
    EXPECT_EQ(failure.message(), QStringLiteral("Cannot open file U8.txt: it is a named pipe, not a file"));

    // A writer that holds the pipe open and writes a page into it.
    const int writer = ::open(QFile::encodeName(dir.file(QStringLiteral("U8.txt"))).constData(), O_RDWR);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "strona\r\n", 8), 8);
    failure = failedLoad(QStringLiteral("U8.txt"), lines);
    ::close(writer);
    EXPECT_EQ(failure.message(), QStringLiteral("Cannot open file U8.txt: it is a named pipe, not a file"));

    failure = failedLoad(QStringLiteral("U9.txt"), lines);
    // The message names the file as found on disk, "u9.TXT", not as it was asked for.
    EXPECT_EQ(failure.message(), QStringLiteral("Cannot open file u9.TXT: it is a device, not a file"));
    // No lines were handed over by any of the three refused loads.
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(PageFileTest, ReadFailureRaisesInOutErrorAndClosesTheFile)
{
    // Reading this process's memory at address 0 fails after the open succeeded.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), dir.file(QStringLiteral("U5.txt"))));
    QStringList lines;
    const data::Failure failure = failedLoad(QStringLiteral("U5.txt"), lines);
    EXPECT_EQ(failure.kind(), QStringLiteral("EInOutError"));
    // EIO is worded as "I/O error 1117", as the InOutError table below also shows.
    EXPECT_EQ(failure.message(), QStringLiteral("I/O error 1117"));
    EXPECT_TRUE(lines.isEmpty());
    // The descriptor opened on /proc/self/mem must be closed even though the read failed.
    EXPECT_EQ(openDescriptorsOf(QStringLiteral("/proc/self/mem")), 0);
}

TEST_F(PageFileTest, SocketNamedLikeAPageIsRefused)
{
    // A socket named like a page exists, is no directory, and cannot be opened.
    const QByteArray path = QFile::encodeName(dir.file(QStringLiteral("U6.txt")));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path plus the terminating zero that address{} left there, hence
    // strictly less.
    ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // bind creates the socket file at the page's path.
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    QStringList lines;
    const data::Failure failure = failedLoad(QStringLiteral("U6.txt"), lines);
    ::close(sock);
    EXPECT_EQ(failure.kind(), QStringLiteral("EInOutError"));
    EXPECT_EQ(failure.message(), QStringLiteral("Cannot open file U6.txt: it is a socket, not a file"));
    EXPECT_TRUE(lines.isEmpty());
}

#ifndef OBWODNIK_SANITIZED
// The type checker of the sanitizer build needs descriptors of its own to
// check the failure it meets here, so this case runs in the other builds.
TEST_F(PageFileTest, NoDescriptorLeftRaisesTooManyOpenFiles)
{
    dir.write(QStringLiteral("U6.txt"), "x\r\n");
    // Kept so the limit can be restored for the rest of the test run.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    QStringList lines;
    std::optional<data::Failure> failure;
    {
        rlimit tight = saved;
        // With the soft limit at 0, no open can succeed, so the load's open fails with EMFILE.
        tight.rlim_cur = 0;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
        try {
            files::PageFile::load(dir.station(), QStringLiteral("U6.txt"),
                                  [&](const QStringList& read) { lines << read; });
        } catch (const data::Failure& f) {
            failure = f;
        }
        // Restored before any assertion on the failure, so gtest and later tests have descriptors
        // again.
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message(), QStringLiteral("Too many open files"));
    EXPECT_TRUE(lines.isEmpty());
}
#endif

TEST_F(PageFileTest, NoPageStaysOpenAfterALoad)
{
    dir.write(QStringLiteral("Spis.Txt"), "a\r\nb\r\n");
    // A descriptor leaked on each load would show here as 50 open descriptors.
    for (int i = 0; i < 50; ++i)
        load(QStringLiteral("Spis.txt"));
    EXPECT_EQ(openDescriptorsOf(dir.file(QStringLiteral("Spis.Txt"))), 0);
}

// A reader over fixed pieces, then a failure; counts its calls.
struct ScriptedReader {
    std::vector<QByteArray> pieces;
    // The errno of the call made once the pieces run out.
    int failWith = EIO;
    int calls = 0;

    files::PageFile::ReadSome reader()
    {
        return [this](char* buffer, size_t size) -> ssize_t {
            // calls counts every call, failing ones included, and also serves as the index of the
            // next piece.
            const size_t at = static_cast<size_t>(calls++);
            if (at >= pieces.size()) {
                errno = failWith;
                return -1;
            }
            const QByteArray& piece = pieces[at];
            // A piece spelled EINTR makes that call fail with EINTR instead of giving bytes.
            if (piece == "EINTR") {
                errno = EINTR;
                return -1;
            }
            // Copies at most size bytes and drops the rest of a longer piece; an empty piece
            // returns 0, the end of the file.
            const size_t n = std::min(size, static_cast<size_t>(piece.size()));
            std::memcpy(buffer, piece.constData(), n);
            return static_cast<ssize_t>(n);
        };
    }
};

TEST(PageFileRead, KeepsWhatWasReadBeforeAFailedRead)
{
    // The read goes on after EINTR and fails with EIO once the pieces run out; the bytes read
    // before that stay in read.bytes.
    ScriptedReader script{{"ab\r\n", "EINTR", "cd\r\nef"}};
    const files::PageFile::Read read = files::PageFile::readText(script.reader());
    EXPECT_EQ(read.bytes, QByteArray("ab\r\ncd\r\nef"));
    EXPECT_EQ(read.error, EIO);
}

TEST(PageFileRead, StopsAtTheEndOfTheFileOrAtCtrlZ)
{
    // The empty second piece returns 0, so the read ends with error 0 and no failing call.
    ScriptedReader toEnd{{"ab\r\n", ""}};
    const files::PageFile::Read whole = files::PageFile::readText(toEnd.reader());
    EXPECT_EQ(whole.error, 0);
    EXPECT_EQ(whole.bytes, QByteArray("ab\r\n"));

    // The text ends at the Ctrl-Z: a read after it, which would fail, never happens.
    ScriptedReader ended{{"ab\r\ncd\x1a"
                          "ef"}};
    const files::PageFile::Read read = files::PageFile::readText(ended.reader());
    EXPECT_EQ(read.error, 0);
    // A single call: the Ctrl-Z in the first piece ends the text, so the second call, which would
    // fail with EIO, is never made.
    EXPECT_EQ(ended.calls, 1);
}

TEST(InOutError, WordsTheCodeOfEachFailure)
{
    // Each errno with the message the failure must carry.
    const struct {
        int posixErrno;
        const char* message;
    } cases[] = {
        {ENOENT, "File not found"},
        {ENOTDIR, "Invalid filename"},
        {ENAMETOOLONG, "Invalid filename"},
        {EMFILE, "Too many open files"},
        {ENFILE, "Too many open files"},
        {EACCES, "File access denied"},
        {EPERM, "File access denied"},
        {EAGAIN, "I/O error 32"}, // someone holds a lock on it: a sharing violation
        {EIO, "I/O error 1117"},
        {EINTR, "I/O error 995"},
        {EDQUOT, "I/O error 122"}, // no Windows counterpart: the Linux number
    };
    for (const auto& c : cases) {
        const data::Failure f = files::InOutError::failure(c.posixErrno);
        EXPECT_EQ(f.kind(), QStringLiteral("EInOutError"));
        // strerror in the output names the errno of a case that fails.
        EXPECT_EQ(f.message().toStdString(), c.message) << std::strerror(c.posixErrno);
    }
}

} // namespace
