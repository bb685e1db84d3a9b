// A table folder shared by a group: user A (1001, group 2000) owns the files,
// user B (1002, in group 2000 besides its own group 1002) mends the index
// that another program left stale. The index keeps its owner, group,
// permissions and ACL, so A goes on writing. Workers run as those users
// through setpriv, which needs root.

#include "tests/data/DbfTestSupport.h"
#include "tests/shared/SharedChecks.h"
#include "tests/shared/SharedRows.h"
#include "tests/shared/WorkerProcess.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using namespace shared_test;

constexpr uid_t kOwner = 1001;
constexpr uid_t kOther = 1002;
constexpr gid_t kGroup = 2000;
// setpriv sets the real user and group and the supplementary groups; B's own group is 1002, so by
// default a file B created anew would not carry group 2000.
const QStringList kAsOwner = {QStringLiteral("--reuid=1001"), QStringLiteral("--regid=2000"),
                              QStringLiteral("--groups=2000")};
const QStringList kAsOther = {QStringLiteral("--reuid=1002"), QStringLiteral("--regid=1002"),
                              QStringLiteral("--groups=1002,2000")};
// This extended attribute holds a file's POSIX access ACL.
const char* const kAcl = "system.posix_acl_access";

// An access ACL as the kernel stores it: owner, user 1003, group, mask and
// others, each read and write but the others.
QByteArray readWriteFor1003()
{
    // The stored ACL starts with a 4-byte little-endian header version of 2, followed by one
    // 8-byte entry for each ACL entry.
    QByteArray acl(4, '\0');
    qToLittleEndian<quint32>(2, acl.data());
    const struct {
        quint16 tag, permissions;
        quint32 id;
    } entries[] = {
        {0x01, 6, 0xFFFFFFFF}, {0x02, 6, 1003}, {0x04, 6, 0xFFFFFFFF}, {0x10, 6, 0xFFFFFFFF}, {0x20, 0, 0xFFFFFFFF}};
    for (const auto& e : entries) {
        char entry[8];
        qToLittleEndian<quint16>(e.tag, entry);
        qToLittleEndian<quint16>(e.permissions, entry + 2);
        qToLittleEndian<quint32>(e.id, entry + 4);
        acl.append(entry, sizeof entry);
    }
    return acl;
}

QByteArray aclOf(const QString& path)
{
    // The ACL is read into a 256-byte buffer and cut to its length; a file without an ACL gives an
    // empty array.
    QByteArray acl(256, '\0');
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), kAcl, acl.data(), size_t(acl.size()));
    return n < 0 ? QByteArray() : acl.left(n);
}

// The inode is part of the comparison, so replacing the index with a new file counts as a change
// even if owner, group and mode were copied.
struct Owner {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    ino_t inode;
    bool operator==(const Owner&) const = default;
};

Owner ownerOf(const QString& path)
{
    struct stat st { };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return {st.st_uid, st.st_gid, st.st_mode & 07777, st.st_ino};
}

void PrintTo(const Owner& o, std::ostream* os)
{
    *os << o.uid << ':' << o.gid << " mode " << std::oct << o.mode << std::dec << " inode " << o.inode;
}

TEST(GroupFolder, IndexMendedByOneUserStaysTheGroups)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as two users takes root";
    testing_support::TempDir dir;
    // With mode 0711 the other users can pass through the temporary directory to reach the folder.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    const QString folder = dir.file(QStringLiteral("stacja"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // The folder belongs to root and group 2000 with mode 0770, so A and B reach it only through
    // the group.
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0770), 0);
    testing_support::writeCzestotl(folder, initialRows(5));
    const QString table = QDir(folder).filePath(kTable);
    const QString index = QDir(folder).filePath(QStringLiteral("CZESTOTL.MDX"));
    for (const QString& path : {table, index}) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kOwner, kGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0660), 0);
    }
    const QByteArray acl = readWriteFor1003();
    ASSERT_EQ(::setxattr(QFile::encodeName(index).constData(), kAcl, acl.constData(), size_t(acl.size()), 0), 0);

    // Another program appends a row without the index; the file stays A's.
    QByteArray bytes = dbf_test::readFile(table);
    // The header length sits at bytes 8–9 and the record length at 10–11 of the dBase header, both
    // little-endian.
    const int headerLength = quint8(bytes[8]) | quint8(bytes[9]) << 8;
    const int recordLength = quint8(bytes[10]) | quint8(bytes[11]) << 8;
    // The trailing 0x1A end mark is dropped, a copy of the first record is appended, the mark is
    // written again, and the record count at offset 4 becomes 6; the index is left untouched, so
    // it is now stale.
    bytes.chop(1);
    bytes += bytes.mid(headerLength, recordLength) + char(0x1A);
    dbf_test::putLe32(bytes, 4, 6);
    dbf_test::writeFile(table, bytes);
    const Owner before = ownerOf(index);
    const QByteArray staleIndex = dbf_test::readFile(index);

    {
        // B's worker ends with its block, so its open has finished before the checks below read
        // the index.
        WorkerProcess other(folder, QStringLiteral("B"), kAsOther);
        EXPECT_EQ(other.call(QStringLiteral("open ") + kTable + QStringLiteral(" C_OZN")), QStringLiteral("ok"));
    }
    EXPECT_NE(dbf_test::readFile(index), staleIndex) << "B mended the index";
    // The same owner, mode and inode show that the index was mended in place rather than replaced
    // by a file belonging to B.
    EXPECT_EQ(ownerOf(index), before);
    EXPECT_EQ(aclOf(index), acl);
    expectIndexAgrees(table, false);

    {
        // A must still be able to append, edit row 0 and post through the mended index, and the
        // index must keep agreeing with the rows afterwards.
        WorkerProcess owner(folder, QStringLiteral("A"), kAsOwner);
        EXPECT_EQ(owner.call(QStringLiteral("open ") + kTable + QStringLiteral(" C_OZN")), QStringLiteral("ok"));
        EXPECT_EQ(owner.call(QStringLiteral("append 2")), QStringLiteral("ok"));
        EXPECT_EQ(owner.call(QStringLiteral("row 0")), QStringLiteral("ok"));
        EXPECT_EQ(owner.call(QStringLiteral("edit")), QStringLiteral("ok"));
        EXPECT_EQ(owner.call(QStringLiteral("set C_OZN 77")), QStringLiteral("ok"));
        EXPECT_EQ(owner.call(QStringLiteral("post")), QStringLiteral("ok"));
    }
    EXPECT_EQ(ownerOf(index), before);
    expectIndexAgrees(table, false);
}

} // namespace
